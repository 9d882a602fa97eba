// The session's shared receive rate.
#include "web/rate_limit.h"

#include <algorithm>
#include <thread>

namespace qz {
namespace {

// Idle time earns credit up to this much of the rate: the gaps between one
// connection's answers are made up, and no more than a tenth of a second's
// bytes ever come above the rate.
constexpr std::chrono::milliseconds kCredit{50};

}  // namespace

RateLimit::RateLimit(long long bytesPerSecond)
    : bytesPerSecond_(std::max(1LL, bytesPerSecond)), due_(Clock::now()) {}

void RateLimit::take(std::size_t bytes) {
  Clock::time_point due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const Clock::time_point now = Clock::now();
    if (due_ < now - kCredit) due_ = now - kCredit;
    due_ += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(bytes) / double(bytesPerSecond_)));
    due = due_;
  }
  std::this_thread::sleep_until(due);
}

long RateLimit::bufferBytes(long maxBytes) const {
  const long long eighth = bytesPerSecond_ / 8;
  return static_cast<long>(std::clamp<long long>(eighth, 1024, maxBytes));
}

}  // namespace qz
