// CompletionQueue: a mutex, a condition variable and a FIFO of packets.
#include "pool/completion_queue.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qz {
namespace {

constexpr auto kSpinLimit = std::chrono::microseconds(50);
constexpr int kClosedClaims = 1 << 30;  // enough for every spinner to claim and fail

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

/// At most this many threads spin on one queue; more would only take
/// processors from the threads that do the work.
int SpinnerLimit() {
  static const int limit = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 4);
  return limit;
}

/// A place among a queue's spinners, given back when it goes out of scope.
struct SpinnerSeat {
  explicit SpinnerSeat(std::atomic<int>& spinners) : spinners(spinners) {
    taken = spinners.fetch_add(1, std::memory_order_relaxed) < SpinnerLimit();
  }
  ~SpinnerSeat() { spinners.fetch_sub(1, std::memory_order_relaxed); }
  std::atomic<int>& spinners;
  bool taken = false;
};

}  // namespace

bool CompletionQueue::tryClaim() {
  int unclaimed = unclaimed_.load(std::memory_order_acquire);
  while (unclaimed > 0) {
    if (unclaimed_.compare_exchange_weak(unclaimed, unclaimed - 1, std::memory_order_acq_rel)) {
      return true;
    }
  }
  return false;
}

bool CompletionQueue::spinToClaim(std::chrono::steady_clock::time_point until) {
  for (int round = 0;; ++round) {
    if (tryClaim()) return true;
    CpuRelax();
    if (round % 64 == 63 && std::chrono::steady_clock::now() >= until) return false;
  }
}

bool CompletionQueue::takeClaimed(CompletionPacket* out) {
  if (closed_) return false;
  *out = packets_.front();  // a claim never outnumbers the packets queued
  packets_.pop_front();
  // A packet left while others sleep must not wait for the next post: a
  // notify_one may have gone to a thread whose packet a spinner claimed.
  if (unclaimed_.load(std::memory_order_relaxed) > 0 && waiters_ > 0) ready_.notify_one();
  return true;
}

bool CompletionQueue::post(const CompletionPacket& packet) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    packets_.push_back(packet);
    unclaimed_.fetch_add(1, std::memory_order_release);
    wake = waiters_ > 0;
  }
  // Outside the lock, so that the woken thread does not block on it at once.
  if (wake) ready_.notify_one();
  return true;
}

bool CompletionQueue::wait(CompletionPacket* out, std::optional<int> timeoutMs) {
  // Spin while the budget lasts; only the one thread that claims a packet
  // goes for the lock, so spinners do not pile up on it.
  if (!timeoutMs || *timeoutMs > 0) {
    SpinnerSeat seat(spinners_);
    if (seat.taken && spinToClaim(std::chrono::steady_clock::now() + kSpinLimit)) {
      std::lock_guard<std::mutex> lock(mutex_);
      return takeClaimed(out);
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  bool claimed = false;
  auto ready = [&] { return closed_ || (claimed = tryClaim()); };
  ++waiters_;
  if (!timeoutMs) {
    ready_.wait(lock, ready);
  } else {
    ready_.wait_for(lock, std::chrono::milliseconds(*timeoutMs > 0 ? *timeoutMs : 0), ready);
  }
  --waiters_;
  return claimed && takeClaimed(out);
}

void CompletionQueue::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    unclaimed_.store(kClosedClaims, std::memory_order_release);  // spinners stop, see closed_
    packets_.clear();
  }
  ready_.notify_all();
}

}  // namespace qz
