// The pace of list requests to today's service.
//
// List requests of the account (album pages, photo pages) start one at a
// time, a gap apart, whichever thread makes them; after a rate-limit answer
// every list request waits out a back-off first. Photo downloads are not
// paced.
#pragma once

#include <chrono>
#include <mutex>

namespace qz {

struct ListPacing {
  int gapMs = 250;         // between the starts of two list requests
  int backoffMs = 120000;  // after a rate-limit answer
  int rateLimitTries = 3;  // rate-limit answers taken before giving up
};

/// One clock of list-request turns, shared by every thread of one engine.
class ListPacer {
 public:
  ListPacing pacing();
  /// Tests shorten the waits.
  void setPacing(const ListPacing& pacing);
  /// Blocks until this thread's list request may start.
  void waitForTurn();
  /// Holds every list request back for the back-off from now.
  void backOff();

 private:
  using Clock = std::chrono::steady_clock;
  std::mutex mutex_;
  ListPacing pacing_;           // guarded by mutex_
  Clock::time_point nextTurn_;  // earliest start of the next list request
};

}  // namespace qz
