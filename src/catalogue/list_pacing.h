// The pace of list requests to today's service.
//
// List requests of the account (album pages, photo pages) start one at a
// time, a gap apart, whichever thread makes them; after a rate-limit answer
// every list request waits out a back-off first. Photo downloads are not
// paced.
#pragma once

namespace qz {

struct ListPacing {
  int gapMs = 250;         // between the starts of two list requests
  int backoffMs = 120000;  // after a rate-limit answer
  int rateLimitTries = 3;  // rate-limit answers taken before giving up
};

ListPacing CurrentListPacing();
/// Tests shorten the waits.
void SetListPacing(const ListPacing& pacing);

/// Blocks until this thread's list request may start.
void WaitForListTurn();
/// Holds every list request back for the back-off from now.
void BackOffLists();

}  // namespace qz
