// BatchedWriteback: a counter under a mutex and one thread that waits.
#include "download/batched_writeback.h"

namespace qz {

BatchedWriteback::BatchedWriteback(Flush flush) : flush_(flush) {}

BatchedWriteback::~BatchedWriteback() { stop(); }

void BatchedWriteback::start(const std::string& folder) {
  stop();
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = folder;
  bytes_ = 0;
  photos_ = 0;
  due_ = false;
  stopping_ = false;
  batches_ = 0;
  running_ = true;
}

void BatchedWriteback::saved(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_) return;
  bytes_ += bytes;
  ++photos_;
  // Counted on while a batch is under way: the next one follows it.
  if (due_ || (bytes_ < kBatchBytes && photos_ < kBatchPhotos)) return;
  due_ = true;
  // Made for the first batch: a run that saves few photos makes none.
  if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
  wake_.notify_one();
}

void BatchedWriteback::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_) return;
    running_ = false;
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

int BatchedWriteback::batches() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return batches_;
}

void BatchedWriteback::loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_) return;
    ++batches_;
    bytes_ = 0;
    photos_ = 0;
    lock.unlock();
    flush_(folder_);
    lock.lock();
    due_ = bytes_ >= kBatchBytes || photos_ >= kBatchPhotos;
  }
}

}  // namespace qz
