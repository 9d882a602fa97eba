// WebSession's settings; its libcurl state is in curl_runtime.cc.
#include "web/web_session.h"

#include <utility>

#include "web/curl_runtime.h"

namespace qz {

WebSession::WebSession() : curl_(std::make_unique<CurlState>()) {}
WebSession::~WebSession() = default;

void WebSession::setProxy(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  proxy_ = url;
}

std::string WebSession::proxy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return proxy_;
}

void WebSession::setServiceOverride(const std::string& hostPort) {
  std::lock_guard<std::mutex> lock(mutex_);
  hosts_ = ServiceHosts(hostPort);
}

ServiceHosts WebSession::hosts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return hosts_;
}

RetryPolicy WebSession::retryPolicy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return retryPolicy_;
}

void WebSession::setRetryPolicy(const RetryPolicy& policy) {
  std::lock_guard<std::mutex> lock(mutex_);
  retryPolicy_ = policy;
}

std::shared_ptr<RateLimit> WebSession::rateLimit() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rateLimit_;
}

void WebSession::setRateLimit(std::shared_ptr<RateLimit> limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  rateLimit_ = std::move(limit);
}

std::shared_ptr<RequestLog> WebSession::requestLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestLog_;
}

void WebSession::setRequestLog(std::shared_ptr<RequestLog> log) {
  std::lock_guard<std::mutex> lock(mutex_);
  requestLog_ = std::move(log);
}

std::string WebSession::defaultReferer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return defaultReferer_;
}

void WebSession::setDefaultReferer(const std::string& referer) {
  std::lock_guard<std::mutex> lock(mutex_);
  defaultReferer_ = referer;
}

void WebSession::setRuntimeErrorReporter(RuntimeErrorReporter reporter) {
  std::lock_guard<std::mutex> lock(mutex_);
  reporter_ = std::move(reporter);
}

void WebSession::reportRuntimeError(const std::string& message) const {
  RuntimeErrorReporter reporter;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reporter = reporter_;
  }
  if (reporter) {
    reporter(message);
  } else {
    PrintRuntimeError(message);
  }
}

ServiceSession WebSession::serviceSession() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return identity_;
}

void WebSession::setServiceSession(const ServiceSession& session) {
  std::lock_guard<std::mutex> lock(mutex_);
  identity_ = session;
}

}  // namespace qz
