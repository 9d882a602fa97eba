// Retrying GET for photo lists and photos.
#include "download/photo_request.h"

#include <strings.h>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "web/web_client.h"

namespace qz {
namespace {

std::mutex g_policyMutex;
RetryPolicy g_policy;
std::string g_defaultReferer;  // guarded by g_policyMutex

bool IsWebAddress(const std::string& url) {
  return strncasecmp(url.c_str(), "http://", 7) == 0 ||
         strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool IsTransientStatus(long status) { return status == 408 || status == 429 || status >= 500; }

std::string StatusReason(long status) { return "HTTP status " + std::to_string(status); }

/// One try; returns whether another try may help.
bool TryOnce(WebClient& client, const std::string& url, const std::string& referer,
             FetchOutcome* out, long* retryAfter) {
  ++out->tries;
  *retryAfter = -1;
  if (!client.open("GET", url)) {
    out->reason = "address cannot be requested";
    return false;
  }
  if (!referer.empty()) client.setHeader("Referer", referer);
  bool sent = client.send({}, kServiceTimeoutMs, kServiceTimeoutMs, kServiceTimeoutMs);
  out->status = client.lastStatus();
  out->body = client.takeResponseBytes();
  if (!sent) {
    out->reason = client.lastError().empty() ? "request failed" : client.lastError();
    return true;
  }
  if (out->status < 200 || out->status > 299) {
    out->reason = StatusReason(out->status);
    *retryAfter = client.retryAfterSeconds();
    return IsTransientStatus(out->status);
  }
  if (!client.bodyComplete()) {
    out->reason = client.lastError().empty() ? "body incomplete" : client.lastError();
    return true;
  }
  out->ok = true;
  out->reason.clear();
  return false;
}

}  // namespace

RetryPolicy CurrentRetryPolicy() {
  std::lock_guard<std::mutex> lock(g_policyMutex);
  return g_policy;
}

void SetRetryPolicy(const RetryPolicy& policy) {
  std::lock_guard<std::mutex> lock(g_policyMutex);
  g_policy = policy;
}

void SetDefaultReferer(const std::string& referer) {
  std::lock_guard<std::mutex> lock(g_policyMutex);
  g_defaultReferer = referer;
}

FetchOutcome FetchWithRetry(const std::string& url) {
  std::string referer;
  {
    std::lock_guard<std::mutex> lock(g_policyMutex);
    referer = g_defaultReferer;
  }
  return FetchWithRetry(url, referer);
}

FetchOutcome FetchWithRetry(const std::string& url, const std::string& referer) {
  FetchOutcome out;
  if (!IsWebAddress(url)) {
    out.reason = url.empty() ? "no address" : "not an http or https address";
    return out;
  }
  RetryPolicy policy = CurrentRetryPolicy();
  WebClient client;
  int pauseMs = policy.firstPauseMs;
  for (int attempt = 1; attempt <= std::max(1, policy.attempts); ++attempt) {
    long retryAfter = -1;
    bool again = TryOnce(client, url, referer, &out, &retryAfter);
    if (out.ok || !again || attempt == policy.attempts) break;
    long waitMs = retryAfter >= 0 ? std::max<long>(retryAfter * 1000, pauseMs) : pauseMs;
    waitMs = std::min<long>(waitMs, policy.maxPauseMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    pauseMs = std::min(pauseMs * 2, policy.maxPauseMs);
  }
  return out;
}

}  // namespace qz
