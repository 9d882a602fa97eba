// One HTTP exchange over libcurl: request out, one response in.
//
// Runs on the calling thread's multi handle of a web session so that the receive time-out is
// the longest silence while the answer is awaited or read, measured in ms.
// Redirects are not followed here; the caller decides on them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "web/body_sink.h"

namespace qz {

class WebSession;

/// What to send.
struct TransferRequest {
  std::string url;                       // curl-acceptable URL: connection and redirect base
  std::string target;                    // request target sent verbatim; empty: from url
  std::string connectTo;                 // CURLOPT_CONNECT_TO entry; empty: connect to url's host
  std::string method;                    // request method as given
  std::string_view body;                 // sent when not empty, or for a POST
  std::vector<std::string> headerLines;  // "Name: value", or "Name:" to drop curl's own
  std::string userAgent;
  int connectTimeoutMs = 0;
  int sendTimeoutMs = 0;
  int receiveTimeoutMs = 0;
  std::size_t maxBodyBytes = 0;
  // Fails the exchange when fewer than lowSpeedBytesPerSecond arrive over a
  // window of lowSpeedWindowMs (0: no such limit).
  long lowSpeedBytesPerSecond = 0;
  int lowSpeedWindowMs = 0;
  long long totalMs = 0;     // fails the exchange this long after it began (0: none)
  BodySink* sink = nullptr;  // takes the body instead of the caller's buffer
};

/// What came back. The body is appended to the caller's buffer.
struct TransferResult {
  bool headersRead = false;  // a final (non-1xx) header block was read
  bool complete = false;     // the body was read whole
  bool overBound = false;    // the body exceeded maxBodyBytes
  bool timedOut = false;     // a time-out, the low-speed limit or the total time struck
  bool sinkRefused = false;  // the sink stopped taking the body
  long status = 0;           // status of the last status line read
  long retryAfterSeconds = -1;
  std::string location;  // absolute redirect target for a 3xx with Location
  std::string contentType;  // the final answer's Content-Type value; empty when none
  std::string error;     // why it failed or came short; empty when complete
};

/// "N s" for whole seconds, else "N ms".
std::string DurationText(long long ms);

/// Performs one exchange on session's handles, appending the response body to *body (or handing
/// it to request.sink). A redirect answer's body is not kept. When the answer is over the bound,
/// the bytes of this exchange are removed from *body again.
TransferResult RunTransfer(WebSession& session, const TransferRequest& request, std::string* body);

}  // namespace qz
