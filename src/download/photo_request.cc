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

bool IsWebAddress(const std::string& url) {
  return strncasecmp(url.c_str(), "http://", 7) == 0 ||
         strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool IsTransientStatus(long status) { return status == 408 || status == 429 || status >= 500; }

std::string StatusReason(long status) { return "HTTP status " + std::to_string(status); }

/// One try; returns whether another try may help.
bool TryOnce(WebClient& client, const std::string& url, BodyTarget* target, FetchOutcome* out,
             long* retryAfter) {
  ++out->tries;
  *retryAfter = -1;
  if (!client.open("GET", url)) {
    out->reason = "address cannot be requested";
    return false;
  }
  if (target != nullptr && !target->restart(&out->reason)) return false;
  bool sent = client.send({}, kServiceTimeoutMs, kServiceTimeoutMs, kServiceTimeoutMs);
  out->status = client.lastStatus();
  out->body = client.takeResponseBytes();
  if (target != nullptr && !target->writeError().empty()) {
    out->reason = target->writeError();
    return false;
  }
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
  if (target != nullptr) {
    out->reason = target->judge();
    if (!out->reason.empty()) return true;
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

FetchOutcome FetchWithRetry(const std::string& url, BodyTarget* target) {
  FetchOutcome out;
  if (!IsWebAddress(url)) {
    out.reason = url.empty() ? "no address" : "not an http or https address";
    return out;
  }
  RetryPolicy policy = CurrentRetryPolicy();
  WebClient client;
  client.setBodySink(target);
  int pauseMs = policy.firstPauseMs;
  for (int attempt = 1; attempt <= std::max(1, policy.attempts); ++attempt) {
    long retryAfter = -1;
    bool again = TryOnce(client, url, target, &out, &retryAfter);
    if (out.ok || !again || attempt == policy.attempts) break;
    long waitMs = retryAfter >= 0 ? std::max<long>(retryAfter * 1000, pauseMs) : pauseMs;
    waitMs = std::min<long>(waitMs, policy.maxPauseMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    pauseMs = std::min(pauseMs * 2, policy.maxPauseMs);
  }
  return out;
}

}  // namespace qz
