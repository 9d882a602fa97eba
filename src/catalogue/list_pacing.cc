// List request turns: one clock shared by every thread.
#include "catalogue/list_pacing.h"

#include <algorithm>
#include <thread>

namespace qz {

ListPacing ListPacer::pacing() {
  std::lock_guard<std::mutex> lock(mutex_);
  return pacing_;
}

void ListPacer::setPacing(const ListPacing& pacing) {
  std::lock_guard<std::mutex> lock(mutex_);
  pacing_ = pacing;
  nextTurn_ = Clock::now();
}

void ListPacer::waitForTurn() {
  Clock::time_point turn;
  {
    // Each caller takes the next free turn, so waiting threads queue up.
    std::lock_guard<std::mutex> lock(mutex_);
    turn = std::max(Clock::now(), nextTurn_);
    nextTurn_ = turn + std::chrono::milliseconds(pacing_.gapMs);
  }
  std::this_thread::sleep_until(turn);
}

void ListPacer::backOff() {
  std::lock_guard<std::mutex> lock(mutex_);
  nextTurn_ = std::max(nextTurn_, Clock::now() + std::chrono::milliseconds(pacing_.backoffMs));
}

}  // namespace qz
