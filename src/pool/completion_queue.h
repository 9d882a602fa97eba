// CompletionQueue: an in-process queue of packets that wakes one waiter each.
//
// The worker pool's WorkQueue and SignalQueue. A packet carries a byte count,
// a key and a block pointer that only tags it. Each posted packet is taken by
// exactly one waiting thread, oldest first. Once closed, waits fail and posts
// are dropped. Safe to use from any number of threads.
//
// A wait first spins (a few threads at a time) for a few tens of
// microseconds before it sleeps: in the pool, hand-outs and returned slots
// follow each other closely, and a sleep and wake-up per packet would cost
// far more than the work in between.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace qz {

struct CompletionPacket {
  uint32_t bytes = 0;
  uintptr_t key = 0;
  const void* block = nullptr;
};

class CompletionQueue {
 public:
  CompletionQueue() = default;
  CompletionQueue(const CompletionQueue&) = delete;
  CompletionQueue& operator=(const CompletionQueue&) = delete;

  /// Queues one packet and wakes one waiting thread. False when closed.
  bool post(const CompletionPacket& packet);
  /// Takes the oldest packet, waiting at most timeoutMs milliseconds (omitted:
  /// without limit). False on a time-out or when the queue is closed.
  bool wait(CompletionPacket* out, std::optional<int> timeoutMs = {});
  /// Drops every waiting packet and makes all present and later waits fail.
  void close();

 private:
  /// Reserves one queued packet for this thread; false when none is free.
  bool tryClaim();
  /// Spins on tryClaim until it succeeds (true) or until passes (false).
  bool spinToClaim(std::chrono::steady_clock::time_point until);
  /// With mutex_ held and a claim made: takes the oldest packet; false when
  /// the queue was closed.
  bool takeClaimed(CompletionPacket* out);

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<CompletionPacket> packets_;  // guarded by mutex_
  int waiters_ = 0;                       // guarded by mutex_
  bool closed_ = false;                   // guarded by mutex_
  // Packets queued and not yet claimed by a waiter; huge once closed.
  alignas(64) std::atomic<int> unclaimed_{0};  // own cache line: spinners read it
  std::atomic<int> spinners_{0};               // threads spinning in wait
};

}  // namespace qz
