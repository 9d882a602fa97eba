// WebSession: everything the web layer keeps between requests, in one object.
//
// A session holds the libcurl state of its clients (one cookie, DNS and TLS
// session store; per thread a connection pool and cached easy handles), the
// proxy, the service-host override, the retry policy, the default Referer,
// the service dialect, the runtime-error reporter and the logged-in identity.
// Two sessions in one process share no cookie, no connection and no setting.
// Settings may be read and changed from any thread. The owner destroys a
// session only after every client of it is done; a thread's handles are freed
// when the thread ends, the rest with the session.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "web/endpoints.h"
#include "web/rate_limit.h"
#include "web/request_log.h"
#include "web/retry_policy.h"
#include "ui/runtime_error.h"
#include "web/service_dialect.h"
#include "web/service_session.h"

namespace qz {

class CurlState;

class WebSession {
 public:
  WebSession();
  ~WebSession();
  WebSession(const WebSession&) = delete;
  WebSession& operator=(const WebSession&) = delete;

  /// Every later request goes through the proxy at url (libcurl's proxy
  /// syntax); empty, the default, connects directly and ignores the
  /// environment's proxy variables.
  void setProxy(const std::string& url);
  std::string proxy() const;

  /// The --service override: the classic hosts become hostPort, and hosts
  /// of qq.com are connected to it; empty restores the defaults.
  void setServiceOverride(const std::string& hostPort);
  /// The hosts of the service in force.
  ServiceHosts hosts() const;

  /// The policy of FetchWithRetry; tests shorten the pauses.
  RetryPolicy retryPolicy() const;
  void setRetryPolicy(const RetryPolicy& policy);

  /// The bound on the bytes a second of all transfers together; null: none.
  std::shared_ptr<RateLimit> rateLimit() const;
  void setRateLimit(std::shared_ptr<RateLimit> limit);

  /// Where every exchange is written down; null: nowhere.
  std::shared_ptr<RequestLog> requestLog() const;
  void setRequestLog(std::shared_ptr<RequestLog> log);

  /// The Referer of fetches that name none (today's service wants one with
  /// photos); empty: none.
  std::string defaultReferer() const;
  void setDefaultReferer(const std::string& referer);

  ServiceDialect dialect() const { return dialect_.load(); }
  void setDialect(ServiceDialect dialect) { dialect_ = dialect; }
  /// True when the session speaks the JSON dialect.
  bool speaksCurrentDialect() const { return dialect() == ServiceDialect::kCurrent; }

  /// Replaces the reporter; null restores the default (PrintRuntimeError).
  void setRuntimeErrorReporter(RuntimeErrorReporter reporter);
  /// Reports a runtime error; message in the local code page. The reporter
  /// is called outside the session's lock (it may wait for the window).
  void reportRuntimeError(const std::string& message) const;

  /// The logged-in identity; empty fields when nobody is logged in.
  ServiceSession serviceSession() const;
  void setServiceSession(const ServiceSession& session);

  /// The libcurl handles of this session (for the web layer itself).
  CurlState& curl() { return *curl_; }

 private:
  mutable std::mutex mutex_;  // guards the settings below
  std::string proxy_;
  ServiceHosts hosts_;
  RetryPolicy retryPolicy_;
  std::shared_ptr<RateLimit> rateLimit_;
  std::shared_ptr<RequestLog> requestLog_;
  std::string defaultReferer_;
  RuntimeErrorReporter reporter_;
  ServiceSession identity_;
  std::atomic<ServiceDialect> dialect_{ServiceDialect::kClassic};
  std::unique_ptr<CurlState> curl_;
};

}  // namespace qz
