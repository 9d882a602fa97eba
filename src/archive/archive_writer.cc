// ArchiveWriter's thread: gather, write one batch, repeat.
#include "archive/archive_writer.h"

#include <chrono>

namespace qz {

ArchiveWriter::ArchiveWriter(ArchiveDb* db, int batchMs) : db_(db), batchMs_(batchMs) {
  thread_ = std::thread([this] { run(); });
}

ArchiveWriter::~ArchiveWriter() { finish(nullptr); }

void ArchiveWriter::add(ArchiveRow row) {
  // No wake-up: the thread looks every batch interval, so that a row costs
  // a worker one short lock and nothing else.
  std::lock_guard<std::mutex> lock(mutex_);
  queued_.push_back(std::move(row));
}

void ArchiveWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, std::chrono::milliseconds(batchMs_), [this] { return stopping_; });
    std::vector<ArchiveRow> batch;
    batch.swap(queued_);
    bool last = stopping_;
    if (!batch.empty() && !failed_) {
      lock.unlock();
      std::string err;
      bool ok = db_->write(batch, &err);
      lock.lock();
      if (ok) ++batches_;
      if (!ok && !failed_) {
        failed_ = true;
        error_ = err;
      }
    }
    if (last && queued_.empty()) return;
  }
}

bool ArchiveWriter::finish(std::string* err) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  if (failed_ && err != nullptr) *err = error_;
  return !failed_;
}

int ArchiveWriter::batchesWritten() {
  std::lock_guard<std::mutex> lock(mutex_);
  return batches_;
}

}  // namespace qz
