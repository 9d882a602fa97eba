// WebClient: one HTTP request sequence, owned by the thread that made it.
//
// Over libcurl, in a WebSession. Cookies and DNS answers live in the
// session's share handle, so a cookie set by any response is sent by every
// later client of the session on any thread, and connections are reused
// between the session's clients of one thread.
// Redirects are followed unless a client is told otherwise; only http and
// https are fetched, redirects included. Under the session's --service
// override the hosts of the service are connected to it (service_address.h).
// Texts are byte strings, passed through unconverted.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "web/body_sink.h"

namespace qz {

class WebSession;

class WebClient {
 public:
  /// A client of session, owned by the calling thread; session outlives it.
  explicit WebClient(WebSession& session);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  /// Splits url and opens a fresh session; empties the response. False when
  /// the url cannot be split (previous state kept) or from a foreign thread.
  bool open(const std::string& method, const std::string& url);
  /// Adds or replaces (name compared without case) an extra header; kept
  /// across opens. An empty value is ignored.
  void setHeader(const std::string& name, const std::string& value);
  /// Sends the request and appends the body to the response. True when the
  /// request was sent and a response read, whatever the HTTP status. A time-out
  /// of 0 or less leaves the earlier value.
  bool send(std::string_view body, int connectTimeoutMs, int sendTimeoutMs, int receiveTimeoutMs);
  /// The response body cut at its first NUL byte.
  std::string responseText() const;
  /// The response body as bytes.
  std::string responseBytes() const;
  /// The response body, moved out instead of copied; the response is empty
  /// afterwards (for callers that take a large body once).
  std::string takeResponseBytes();

  // Beyond the basic contract, for callers that must judge an answer.
  /// HTTP status of the last response of send, 0 when none was read.
  long lastStatus() const;
  /// True when the last send read its body whole (no transfer error, no
  /// short body against Content-Length, no time-out).
  bool bodyComplete() const;
  /// Seconds from a Retry-After header of the last response, -1 when none.
  long retryAfterSeconds() const;
  /// The Content-Type header of the last response as sent (parameters
  /// included), empty when it had none.
  const std::string& contentType() const;
  /// Why the last send failed or came short, in plain English; empty after
  /// a complete response.
  std::string lastError() const;
  /// Bound on the body of one send; a larger body fails that send.
  void setMaxBodyBytes(std::size_t bytes);
  /// True when the last send failed because its body was over the bound.
  bool bodyOverBound() const;
  static constexpr std::size_t kDefaultMaxBodyBytes = 512u << 20;
  /// While set (not null), response bodies go to sink as they arrive and the
  /// response stays empty; the body bound still holds. Kept across opens.
  void setBodySink(BodySink* sink);
  /// Fails a send whose answer comes slower than bytesPerSecond, measured
  /// over windows of windowMs once connected (0: no limit). Kept across opens.
  void setLowSpeedLimit(long bytesPerSecond, int windowMs);
  /// Fails a send still running totalMs after it began, redirects included
  /// (0: no bound). Kept across opens.
  void setTotalTimeout(long long totalMs);
  /// False: a redirect (3xx with Location) is not followed but is the
  /// answer, its status in lastStatus and its body empty. Default true;
  /// kept across opens.
  void setFollowRedirects(bool follow);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The time-out the service requests use for connect, send and receive.
constexpr int kServiceTimeoutMs = 90000;

}  // namespace qz
