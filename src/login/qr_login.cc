// The QR-code login flow of today's service.
#include "login/qr_login.h"

#include <chrono>
#include <thread>

#include "login/login_get.h"
#include "login/secrecy.h"
#include "login/service_session.h"
#include "web/cookie_jar.h"
#include "web/g_tk.h"
#include "web/query_value.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

constexpr char kAppId[] = "549000912";
constexpr char kSuccessPage[] = "https://qzs.qzone.qq.com/qzone/v5/loginsucc.html?para=izone";
// The page the QZone login frame names as its proxy_url.
constexpr char kProxyPage[] = "https://qzs.qq.com/qzone/v6/portal/proxy.html";
constexpr int kQrTimeoutMs = 20000;

using Clock = std::chrono::steady_clock;

/// GET of a service address; true for a complete 2xx answer. Without
/// follow, a redirect is not followed and a complete 3xx answer counts too.
bool Get(WebSession& session, const std::string& url, std::string* body, bool follow = true) {
  WebClient client(session);
  client.setFollowRedirects(follow);
  const bool sent = GetOnce(client, url, "https://xui.ptlogin2.qq.com/", kQrTimeoutMs);
  *body = client.takeResponseBytes();
  const long status = client.lastStatus();
  const long highest = follow ? 299 : 399;
  return sent && client.bodyComplete() && status >= 200 && status <= highest;
}

std::string QrShowUrl() {
  const long long t = std::chrono::system_clock::now().time_since_epoch().count() % 1000000007;
  return std::string("https://ssl.ptlogin2.qq.com/ptqrshow?appid=") + kAppId +
         "&e=2&l=M&s=3&d=72&v=4&t=0." + std::to_string(t) + "&daid=5&pt_3rd_aid=0";
}

std::string QrPollUrl(const std::string& qrsig, const std::string& loginSig) {
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  return "https://ssl.ptlogin2.qq.com/ptqrlogin?u1=" + QueryValue(kSuccessPage) +
         "&ptqrtoken=" + std::to_string(Hash33(qrsig)) +
         "&ptredirect=0&h=1&t=1&g=1&from_ui=1&ptlang=2052&action=0-0-" + std::to_string(ms) +
         "&js_type=1&login_sig=" + QueryValue(loginSig) + "&pt_uistyle=40&aid=" + kAppId +
         "&daid=5&has_onekey=1";
}

/// Sleeps ms in short steps; false when the view gives up meanwhile.
bool Pause(QrLoginView& view, int ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    if (view.givenUp()) return false;
    std::this_thread::sleep_for(
        std::min(std::chrono::milliseconds(50),
                 std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now())));
  }
  return !view.givenUp();
}

/// What a failed poll says: the service's message, or the answer itself when
/// it carries none; at most a couple of hundred bytes of either, cut between
/// characters, since an answer may be of any size.
std::string PollMessage(const std::vector<std::string>& args, const std::string& body) {
  constexpr size_t kShown = 200;
  const std::string& message = args.size() > 4 ? args[4] : body;
  if (message.size() <= kShown) return message;
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
  return message.substr(0, cut) + "...";
}

QrLoginResult Failed(QrLoginView& view, QrState state, const std::string& reason) {
  view.showState(state, reason);
  QrLoginResult result;
  result.reason = reason;
  return result;
}

/// Fetches and shows a new code; its qrsig, empty on failure.
std::string NewCode(WebSession& session, QrLoginView& view) {
  std::string png;
  if (!Get(session, QrShowUrl(), &png) || png.empty()) return {};
  const std::string qrsig = CookieValue(session, "qrsig", "ptlogin2.qq.com");
  if (!qrsig.empty()) view.showCode(png);
  return qrsig;
}

/// The check_sig visit and the session it leaves: the session cookies come
/// with its redirect, whose target (the success page) is not visited.
QrLoginResult Finish(WebSession& session, QrLoginView& view, const std::string& checkSigUrl,
                     const std::string& nickname) {
  std::string body;
  std::string err;
  if (checkSigUrl.empty() || !Get(session, checkSigUrl, &body, false)) {
    return Failed(view, QrState::kFailed, "登录确认 (check_sig) 失败.");
  }
  if (!SessionFromCookies(session, &err))
    return Failed(view, QrState::kFailed, "登录后没有会话: " + err);
  QrLoginResult result;
  result.ok = true;
  result.nickname = nickname;
  view.showState(QrState::kSuccess, "登录成功: " + nickname);
  return result;
}

}  // namespace

std::vector<std::string> PtuiCbArguments(const std::string& body) {
  std::vector<std::string> args;
  const size_t call = body.find("ptuiCB(");
  if (call == std::string::npos) return args;
  size_t at = call + 7;
  while (true) {
    const size_t open = body.find('\'', at);
    if (open == std::string::npos) break;
    const size_t close = body.find('\'', open + 1);
    if (close == std::string::npos) break;
    args.push_back(body.substr(open + 1, close - open - 1));
    const size_t next = body.find_first_not_of(" \t", close + 1);
    if (next == std::string::npos || body[next] != ',') break;
    at = next + 1;
  }
  return args;
}

QrLoginResult RunQrLogin(WebSession& session, QrLoginView& view, const QrLoginTiming& timing) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timing.limitMs);
  KeepProcessPrivate();  // the session cookies will be held
  ClearCookies(session);
  session.setServiceSession({});
  std::string ignored;
  Get(session,
      std::string("https://xui.ptlogin2.qq.com/cgi-bin/xlogin?appid=") + kAppId +
          "&daid=5&style=40&s_url=" + QueryValue(kSuccessPage) +
          "&proxy_url=" + QueryValue(kProxyPage),
      &ignored);
  const std::string loginSig = CookieValue(session, "pt_login_sig", "ptlogin2.qq.com");

  int codes = 1;
  std::string qrsig = NewCode(session, view);
  if (qrsig.empty()) return Failed(view, QrState::kFailed, "无法获取二维码.");
  view.showState(QrState::kWaiting, "请用手机QQ扫描二维码......");
  for (bool first = true;; first = false) {
    if (Clock::now() >= end) return Failed(view, QrState::kFailed, "等待扫码超时.");
    // The first poll goes at once; later ones a poll interval apart.
    if (view.givenUp() || (!first && !Pause(view, timing.pollMs))) {
      return Failed(view, QrState::kFailed, "已放弃登录.");
    }
    std::string body;
    if (!Get(session, QrPollUrl(qrsig, loginSig), &body)) continue;  // a lost poll: poll again
    const std::vector<std::string> args = PtuiCbArguments(body);
    const std::string code = args.empty() ? "" : args[0];
    if (code == "66") {
      view.showState(QrState::kWaiting, "二维码未失效,等待扫码......");
    } else if (code == "67") {
      view.showState(QrState::kScanned, "已扫码,请在手机上确认......");
    } else if (code == "65") {
      if (++codes > timing.maxCodes) return Failed(view, QrState::kExpired, "二维码已失效.");
      view.showState(QrState::kExpired, "二维码已失效,已获取新的二维码.");
      qrsig = NewCode(session, view);
      if (qrsig.empty()) return Failed(view, QrState::kFailed, "无法获取二维码.");
    } else if (code == "0") {
      return Finish(session, view, args.size() > 2 ? args[2] : "", args.size() > 5 ? args[5] : "");
    } else if (code == "68") {
      return Failed(view, QrState::kRefused, "登录已在手机上被拒绝.");
    } else {
      return Failed(view, QrState::kFailed, "登录失败: " + PollMessage(args, body));
    }
  }
}

}  // namespace qz
