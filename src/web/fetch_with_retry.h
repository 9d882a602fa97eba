// GET requests of the service (route, lists, photos), tried again on
// transient failures.
//
// A failure on connection or time-out, a 408, 429 or 5xx answer, or a body
// that came short is tried again after a growing pause (Retry-After honoured
// up to a bound). Other answers (2xx, 3xx not followed, 404 and other 4xx)
// are final. Beside the 90 s of silence each try may take, a try fails when
// its answer comes slower than a low speed, and all tries of one request
// together stay within an overall bound.
#pragma once

#include <cstddef>
#include <string>

#include "web/body_sink.h"
#include "web/retry_policy.h"

namespace qz {

class WebSession;

struct FetchOutcome {
  bool ok = false;  // a complete 2xx body arrived
  long status = 0;  // HTTP status of the last try, 0 when none
  int tries = 0;
  bool overBound = false;  // the last try's body was larger than the bound
  std::string body;    // the body of the last try, whatever its status (no target)
  std::string reason;  // why it failed, plain English; empty when ok
};

/// A place that takes a body as it arrives, emptied before every try.
class BodyTarget : public BodySink {
 public:
  /// Empties the target for a new try; false, with a reason, ends the tries.
  virtual bool restart(std::string* error) = 0;
  /// Why writing stopped (a local fault, not the network's: no more tries);
  /// empty while writing works.
  virtual std::string writeError() const = 0;
  /// After a complete 2xx body with this Content-Type (the header's value,
  /// empty when none came): true when the body is whole and what was asked
  /// for; false, with why not, and the try fails and is repeated.
  virtual bool accept(const std::string& contentType, std::string* err) = 0;
};

/// GETs url in session, with a Referer header (referer, else the session's
/// default Referer, else none), the service time-outs and the session's
/// retry policy. Only http and https addresses are requested at all. With a target the body goes
/// there as it arrives and FetchOutcome::body stays empty. A body larger than maxBodyBytes (0:
/// WebClient's default bound) fails the request at once, without another try: no try would
/// bring a smaller one.
FetchOutcome FetchWithRetry(WebSession& session, const std::string& url,
                            BodyTarget* target = nullptr,
                            const std::string& referer = std::string(),
                            std::size_t maxBodyBytes = 0);

}  // namespace qz
