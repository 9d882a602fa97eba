// RateLimit: one bound on the bytes a second that every transfer of a
// session receives together (--limit-rate).
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>

namespace qz {

class RateLimit {
 public:
  /// bytesPerSecond > 0.
  explicit RateLimit(long long bytesPerSecond);

  long long bytesPerSecond() const { return bytesPerSecond_; }

  /// Called after bytes were received: waits until the session's bytes so
  /// far fit the rate. Idle time earns at most a twentieth of a second of
  /// credit, so no burst follows a long pause. Any thread; waits are served
  /// in the order they were asked for.
  void take(std::size_t bytes);

  /// The receive buffer that keeps one read to about an eighth of a
  /// second of the whole rate (bounded by maxBytes), so that many transfers
  /// share the rate evenly and no read has to wait long.
  long bufferBytes(long maxBytes) const;

 private:
  using Clock = std::chrono::steady_clock;
  const long long bytesPerSecond_;
  std::mutex mutex_;
  Clock::time_point due_;  // when the bytes taken so far have been paid for
};

}  // namespace qz
