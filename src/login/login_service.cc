// LoginService: the verification-code login, the threads and their outcome.
#include "login/login_service.h"

#include <system_error>
#include <thread>
#include <utility>

#include "facilities/script_host.h"
#include "login/login_get.h"
#include "login/login_request.h"
#include "login/password_digest.h"
#include "login/secrecy.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

constexpr size_t kShortestCode = 4;

/// The body of one GET on client with the service's time-outs; empty when
/// the request failed.
std::string Fetch(WebClient& client, const std::string& url, const std::string& referer) {
  GetOnce(client, url, referer, kServiceTimeoutMs);
  return client.responseBytes();
}

// Why a login answer is no success, in plain English.
std::string LoginProblem(const WebClient& client, const std::string& body) {
  const long status = client.lastStatus();
  if (status == 0) {
    return "the login service could not be reached: " +
           (client.lastError().empty() ? std::string("no answer") : client.lastError());
  }
  if (status < 200 || status > 299)
    return "the login service answered HTTP " + std::to_string(status);
  const std::string message = LoginAnswerMessage(body);
  if (message.empty()) return "the login answer was not understood";
  return "the service refused the login: " + message;
}

void WipeRequest(LoginRequest* request) {
  WipeText(&request->password);
  request->number.clear();
}

}  // namespace

LoginService::LoginService(WebSession& web, LoginReports reports)
    : web_(web), reports_(std::move(reports)) {}

LoginService::~LoginService() {
  waitForWorkers();
  std::lock_guard<std::mutex> lock(mutex_);
  WipeRequest(&pending_);
}

void LoginService::status(int part, const std::string& text) const {
  if (reports_.status) reports_.status(part, text);
}

void LoginService::loginCommand(LoginRequest request) {
  // Today's service logs in by QR code: no number or password is asked.
  if (web_.speaksCurrentDialect()) {
    WipeRequest(&request);
    return qrLoginCommand();
  }
  // Refuse a second start while the step of the first one waits: both
  // would share one dialog and one wait.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_) return WipeRequest(&request);
  }
  static const std::string kTitle = LocalText("信息");
  const char* missing = request.number.empty()     ? "请先输入QQ号码以后在登录!"
                        : request.password.empty() ? "请先输入QQ密码以后在登录!"
                                                   : nullptr;
  if (missing != nullptr) {
    WipeRequest(&request);
    if (reports_.message) reports_.message(LocalText(missing), kTitle);
    return;
  }
  // A password is held from here on, and a session cookie after the login.
  KeepProcessPrivate();
  const std::string number = request.number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_ = true;
    stepEnded_ = false;
    pending_ = std::move(request);
  }
  std::string image;
  {
    WebClient client(web_);
    image = Fetch(client, CaptchaImageUrl(web_.hosts(), number), {});
  }
  const std::uint64_t startedBefore = workersStarted();
  if (reports_.verificationImage) reports_.verificationImage(image);
  waitWhile([this] {
    std::lock_guard<std::mutex> lock(mutex_);
    return !stepEnded_;
  });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    WipeRequest(&pending_);
    waiting_ = false;
  }
  // Ended without a code: nothing was sent.
  if (workersStarted() == startedBefore && reports_.loggedIn) reports_.loggedIn(LoginResult{});
}

void LoginService::confirmCode(std::string code) {
  LoginRequest request;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a step waiting there is no number or password to send.
    if (!waiting_ || stepEnded_ || code.size() < kShortestCode) return;
    stepEnded_ = true;
    ++started_;
    request = pending_;
  }
  // The thread gets the attempt's request and the code as they are now.
  if (!startThread([this, request = std::move(request), code = std::move(code)]() mutable {
        captchaWorker(std::move(request), std::move(code));
      })) {
    std::lock_guard<std::mutex> lock(mutex_);
    --started_;  // no thread: nothing started
  }
  endStep();
}

void LoginService::cancel() {
  qrGivenUp_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!waiting_ || stepEnded_) return;
    stepEnded_ = true;
  }
  endStep();
}

void LoginService::endStep() {
  if (reports_.verificationEnded) reports_.verificationEnded();
  wake();
}

void LoginService::waitWhile(const std::function<bool()>& busy) {
  if (reports_.runEventsWhile) return reports_.runEventsWhile(busy);
  for (;;) {
    std::uint64_t seen;
    {
      std::lock_guard<std::mutex> lock(wakeMutex_);
      seen = wakes_;
    }
    if (!busy()) return;
    // A change after the look at busy() comes with a wake() after it.
    std::unique_lock<std::mutex> lock(wakeMutex_);
    woken_.wait(lock, [&] { return wakes_ != seen; });
  }
}

void LoginService::wake() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    ++wakes_;
  }
  woken_.notify_all();
  if (reports_.wake) reports_.wake();
}

void LoginService::captchaWorker(LoginRequest request, std::string code) {
  static const std::string kLoggingIn = LocalText("正在登陆中......");
  static const std::string kLoggedIn = LocalText("已登录");
  static const std::string kFailed = LocalText("失败");
  static const std::string kFinished = LocalText("登录操作已经完毕......");
  ScriptHost host;
  WebClient client(web_);
  status(kStatusActivity, kLoggingIn);
  std::string p = PasswordDigest(host, request.password, code);
  WipeText(&request.password);
  const ServiceHosts hosts = web_.hosts();
  std::string url = LoginUrl(hosts, request.number, p, code);
  const std::string answer = Fetch(client, url, LoginReferer(hosts));
  const bool ok = LoginSucceeded(answer);
  LoginResult result;
  result.outcome = ok ? LoginOutcome::kSucceeded : LoginOutcome::kFailed;
  result.account = ok ? request.number : std::string();
  result.problem = ok ? std::string() : LoginProblem(client, answer);
  status(kStatusLogin, ok ? kLoggedIn : kFailed);
  status(kStatusActivity, kFinished);
  if (reports_.loggedIn) reports_.loggedIn(result);
}

bool LoginService::startThread(std::function<void()> body) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++threadsRunning_;
  }
  try {
    std::thread([this, body = std::move(body)] {
      body();
      threadEnded();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    threadEnded();
    return false;
  }
}

void LoginService::threadEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  --threadsRunning_;
  threadsDone_.notify_all();
}

void LoginService::waitForWorkers() {
  std::unique_lock<std::mutex> lock(mutex_);
  threadsDone_.wait(lock, [this] { return threadsRunning_ == 0; });
}

std::uint64_t LoginService::workersStarted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

void LoginService::setQrTiming(const QrLoginTiming& timing) {
  std::lock_guard<std::mutex> lock(mutex_);
  qrTiming_ = timing;
}

}  // namespace qz
