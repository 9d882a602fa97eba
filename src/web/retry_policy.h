// How hard a GET of the service is tried: the number of tries, the pauses
// between them, the low-speed limit, the longest silence and the overall
// bound of one request.
#pragma once

namespace qz {

struct RetryPolicy {
  int attempts = 5;                    // tries in all, at least 1
  int firstPauseMs = 200;              // doubled after each try
  int maxPauseMs = 5000;               // bound on one pause, Retry-After included
  long lowSpeedBytesPerSecond = 1024;  // a try slower than this ...
  int lowSpeedWindowMs = 30000;        // ... over this long fails
  long long totalMs = 15 * 60 * 1000;  // all tries and pauses of one request
  int silenceMs = 90000;               // longest wait to connect, send, or for the next bytes
};

}  // namespace qz
