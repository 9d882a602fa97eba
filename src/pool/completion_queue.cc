// CompletionQueue: a mutex, a condition variable and a FIFO of packets.
#include "pool/completion_queue.h"

#include <chrono>

namespace qz {

bool CompletionQueue::post(const CompletionPacket& packet) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    packets_.push_back(packet);
    wake = waiters_ > 0;
  }
  // Outside the lock, so that the woken thread does not block on it at once.
  if (wake) ready_.notify_one();
  return true;
}

bool CompletionQueue::wait(CompletionPacket* out, std::optional<int> timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto available = [this] { return closed_ || !packets_.empty(); };
  ++waiters_;
  if (!timeoutMs) {
    ready_.wait(lock, available);
  } else {
    ready_.wait_for(lock, std::chrono::milliseconds(*timeoutMs > 0 ? *timeoutMs : 0), available);
  }
  --waiters_;
  if (closed_ || packets_.empty()) return false;
  *out = packets_.front();
  packets_.pop_front();
  // A packet left behind while other threads wait must not wait for the next
  // post: a notify_one may have woken this thread for an earlier packet.
  if (!packets_.empty() && waiters_ > 0) ready_.notify_one();
  return true;
}

void CompletionQueue::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    packets_.clear();
  }
  ready_.notify_all();
}

}  // namespace qz
