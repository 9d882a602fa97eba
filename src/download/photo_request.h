// GET requests of the download engine, tried again on transient failures.
//
// A failure on connection or time-out, a 408, 429 or 5xx answer, or a body
// that came short is tried again after a growing pause (Retry-After honoured
// up to a bound). Other answers (2xx, 3xx not followed, 404 and other 4xx)
// are final.
#pragma once

#include <string>

namespace qz {

struct RetryPolicy {
  int attempts = 5;        // tries in all, at least 1
  int firstPauseMs = 200;  // doubled after each try
  int maxPauseMs = 5000;   // bound on one pause, Retry-After included
};

/// The policy in force; tests shorten the pauses.
RetryPolicy CurrentRetryPolicy();
void SetRetryPolicy(const RetryPolicy& policy);

struct FetchOutcome {
  bool ok = false;  // a complete 2xx body arrived
  long status = 0;  // HTTP status of the last try, 0 when none
  int tries = 0;
  std::string body;    // the body of the last try, whatever its status
  std::string reason;  // why it failed, plain English; empty when ok
};

/// GETs url with the service time-outs. Only http and https addresses are
/// requested at all. The one-argument form sends the default Referer.
FetchOutcome FetchWithRetry(const std::string& url);
FetchOutcome FetchWithRetry(const std::string& url, const std::string& referer);

/// The Referer of requests that name none (today's service wants one with
/// photos); empty: none.
void SetDefaultReferer(const std::string& referer);

}  // namespace qz
