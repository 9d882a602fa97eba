// Retrying GET for the route, the lists and the photos.
#include "web/fetch_with_retry.h"

#include <strings.h>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "web/transfer.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

bool IsWebAddress(const std::string& url) {
  return strncasecmp(url.c_str(), "http://", 7) == 0 ||
         strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool IsTransientStatus(long status) { return status == 408 || status == 429 || status >= 500; }

std::string StatusReason(long status) { return "HTTP status " + std::to_string(status); }

/// One try; returns whether another try may help.
bool TryOnce(WebClient& client, const std::string& url, BodyTarget* target, int silenceMs,
             FetchOutcome* out, long* retryAfter) {
  ++out->tries;
  *retryAfter = -1;
  if (!client.open("GET", url)) {
    out->reason = "address cannot be requested";
    return false;
  }
  if (target != nullptr && !target->restart(&out->reason)) return false;
  bool sent = client.send({}, silenceMs, silenceMs, silenceMs);
  out->status = client.lastStatus();
  out->body = client.takeResponseBytes();
  if (target != nullptr && !target->writeError().empty()) {
    out->reason = target->writeError();
    return false;
  }
  if (!sent) {
    out->reason = client.lastError().empty() ? "request failed" : client.lastError();
    out->overBound = client.bodyOverBound();
    return !out->overBound;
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
  if (target != nullptr && !target->accept(client.contentType(), &out->reason)) {
    // A write that failed while judging is the local fault again.
    return target->writeError().empty();
  }
  out->ok = true;
  out->reason.clear();
  return false;
}

}  // namespace

FetchOutcome FetchWithRetry(WebSession& session, const std::string& url, BodyTarget* target,
                            const std::string& givenReferer, std::size_t maxBodyBytes) {
  const std::string referer = givenReferer.empty() ? session.defaultReferer() : givenReferer;
  FetchOutcome out;
  if (!IsWebAddress(url)) {
    out.reason = url.empty() ? "no address" : "not an http or https address";
    return out;
  }
  const RetryPolicy policy = session.retryPolicy();
  WebClient client(session);
  client.setBodySink(target);
  if (maxBodyBytes > 0) client.setMaxBodyBytes(maxBodyBytes);
  if (!referer.empty()) client.setHeader("Referer", referer);
  client.setLowSpeedLimit(policy.lowSpeedBytesPerSecond, policy.lowSpeedWindowMs);
  const auto began = std::chrono::steady_clock::now();
  auto msLeft = [&] {
    if (policy.totalMs <= 0) return std::numeric_limits<long long>::max();
    return policy.totalMs - std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - began)
                                .count();
  };
  const int silenceMs = policy.silenceMs > 0 ? policy.silenceMs : kServiceTimeoutMs;
  int pauseMs = policy.firstPauseMs;
  for (int attempt = 1; attempt <= std::max(1, policy.attempts); ++attempt) {
    long retryAfter = -1;
    if (policy.totalMs > 0) client.setTotalTimeout(std::max(1LL, msLeft()));
    bool again = TryOnce(client, url, target, silenceMs, &out, &retryAfter);
    if (!out.ok && msLeft() <= 0) {
      out.reason = "gave up after " + DurationText(policy.totalMs) + " in all";
      break;
    }
    if (out.ok || !again || attempt == policy.attempts) break;
    long waitMs = retryAfter >= 0 ? std::max<long>(retryAfter * 1000, pauseMs) : pauseMs;
    waitMs = std::min<long>(waitMs, policy.maxPauseMs);
    // No try is started that the overall bound would cut at once.
    if (msLeft() <= waitMs) {
      out.reason += "; gave up after " + DurationText(policy.totalMs) + " in all";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    pauseMs = std::min(pauseMs * 2, policy.maxPauseMs);
  }
  return out;
}

}  // namespace qz
