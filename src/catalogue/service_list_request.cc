// FetchServiceList: pacing, retries, back-off and the meaning of the codes.
#include "catalogue/service_list_request.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "catalogue/catalogue.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "ui/engine_results.h"
#include "web/fetch_with_retry.h"
#include "web/web_session.h"

namespace qz {
namespace {

constexpr char kRateLimitText[] = "使用人数过多";
constexpr char kNoJsonReason[] = "the answer is no JSON";

bool IsRateLimited(const ServiceAnswer& answer, const std::string& body) {
  return answer.code == kCodeRateLimited || body.find(kRateLimitText) != std::string::npos;
}

// A judged failure another try may mend, as a transport failure is: an
// answer that is no JSON (cut or garbled on the way), a firewall's 403, a
// -3000 a busy service sends now and then. Transport failures were tried
// again already; -4009 and -10805 stay what they are.
bool WorthAnotherTry(const ServiceAnswer& answer) {
  if (answer.ok) return false;
  if (answer.status == 403 || answer.code == kCodeNotLoggedIn) return true;
  return answer.reason == kNoJsonReason;
}

std::string CodeReason(int code) {
  switch (code) {
    case kCodeNotLoggedIn:
      return kNotLoggedInReason;
    case kCodeNoPermission:
      return "no permission to see these albums (code -4009)";
    case kCodeRateLimited:
      return "rate limited by the service (code -10000)";
    case kCodeWrongAnswer:
      return "wrong album password or answer (code -10805)";
    default:
      return "service code " + std::to_string(code);
  }
}

// One request and its judgement, without the rate-limit loop.
ServiceAnswer FetchOnce(Catalogue& catalogue, const std::string& url, const char* arrayKey) {
  catalogue.pacer().waitForTurn();
  WebSession& web = catalogue.web();
  FetchOutcome fetched =
      FetchWithRetry(web, url, nullptr, ServiceReferer(web.serviceSession().uin),
                     kMaxListAnswerBytes);
  ServiceAnswer answer;
  answer.status = fetched.status;
  if (fetched.ok) answer.root = ParseServiceAnswer(fetched.body, arrayKey, &answer.dropped);
  if (answer.root) answer.code = static_cast<int>(JsonNumber(answer.root.get(), "code", 0));
  if (IsRateLimited(answer, fetched.body)) answer.code = kCodeRateLimited;
  // The parse holds what is needed from here on, but for the entries that
  // did not parse: their text is looked at again for their keys.
  if (answer.code == 0 && answer.dropped > 0) answer.damagedBody = std::move(fetched.body);
  fetched.body = std::string();
  if (!fetched.ok && fetched.overBound) {
    answer.reason = "the answer is larger than any list page (over " +
                    std::to_string(kMaxListAnswerBytes >> 20) + " MiB)";
  } else if (!fetched.ok) {
    answer.reason =
        fetched.status == 403 ? "refused by the service's firewall (HTTP 403)" : fetched.reason;
  } else if (!answer.root) {
    answer.reason = kNoJsonReason;
  } else if (answer.code != 0) {
    answer.reason = CodeReason(answer.code);
  } else {
    answer.ok = true;
    return answer;
  }
  answer.serviceText = answer.root ? JsonText(answer.root.get(), "message") : "";
  answer.message = ServiceCodeMessage(answer.code, answer.status, answer.serviceText);
  if (answer.message.empty()) answer.message = answer.reason;
  return answer;
}

}  // namespace

std::string ServiceReferer(const std::string& uin) { return "https://user.qzone.qq.com/" + uin; }

std::string ServiceCodeMessage(int code, long httpStatus, const std::string& serviceText) {
  if (httpStatus == 403) return "服务的防火墙拒绝了请求 (HTTP 403),请稍后再试.";
  switch (code) {
    case kCodeNotLoggedIn:
      return "尚未登录或者登录已超时 (code -3000),请重新登录.";
    case kCodeNoPermission:
      return "没有权限查看这个空间的相册 (code -4009).";
    case kCodeRateLimited:
      return "使用人数过多,请稍后再试 (code -10000).";
    case kCodeWrongAnswer:
      return "相册的密码或问题答案不对 (code -10805).";
    case 0:
      return {};
    default:
      return (serviceText.empty() ? std::string("服务返回错误") : serviceText) + " (code " +
             std::to_string(code) + ").";
  }
}

ServiceAnswer FetchServiceList(Catalogue& catalogue, const std::string& url, const char* arrayKey) {
  ListPacer& pacer = catalogue.pacer();
  const ListPacing pacing = pacer.pacing();
  const RetryPolicy retry = catalogue.web().retryPolicy();
  int pauseMs = retry.firstPauseMs;
  for (int tries = 1, judged = 1;;) {
    ServiceAnswer answer = FetchOnce(catalogue, url, arrayKey);
    if (answer.code != kCodeRateLimited) {
      if (!WorthAnotherTry(answer) || judged >= retry.attempts) return answer;
      ++judged;
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      pauseMs = std::min(pauseMs * 2, retry.maxPauseMs);
      continue;
    }
    if (tries++ >= pacing.rateLimitTries) return answer;
    pacer.backOff();
    const int minutes = (pacing.backoffMs + 59999) / 60000;
    catalogue.events().setStatus(
        kStatusActivity,
        Utf8ToLocal("使用人数过多,等待 " + std::to_string(minutes) + " 分钟后再试......"));
  }
}

}  // namespace qz
