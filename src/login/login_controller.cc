// The login controller: LoginCommand, CaptchaConfirm and LoginWorker.
#include "login/login_controller.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "facilities/script_host.h"
#include "login/login_request.h"
#include "login/password_digest.h"
#include "login/qr_login_command.h"
#include "login/secrecy.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/process_web_session.h"
#include "web/service_dialect.h"
#include "web/web_client.h"

namespace qz {
namespace {

constexpr size_t kShortestCode = 4;

std::atomic<CaptchaDialogOps*> g_dialog{nullptr};
std::atomic<bool> g_last_succeeded{false};
std::atomic<std::uint64_t> g_started{0};

// Workers still running, so that a caller can wait for their outcome.
std::mutex g_workers_mutex;
std::condition_variable g_workers_done;
int g_workers_running = 0;

void WorkerEnded() {
  std::lock_guard<std::mutex> lock(g_workers_mutex);
  --g_workers_running;
  g_workers_done.notify_all();
}

void Wipe(std::string& s) { WipeText(&s); }

std::string CodeText() {
  CaptchaDialogOps* dialog = g_dialog.load();
  return dialog != nullptr ? dialog->codeText() : std::string();
}

std::string Fetch(WebClient& client, const std::string& url, const std::string& referer) {
  client.open("GET", url);
  if (!referer.empty()) client.setHeader("Referer", referer);
  client.send({}, kServiceTimeoutMs, kServiceTimeoutMs, kServiceTimeoutMs);
  return client.responseBytes();
}

std::mutex g_problem_mutex;
std::string g_problem;  // guarded by g_problem_mutex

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

// The password digest of the current password and code, computed on host.
std::string DigestOfFields(ScriptHost& host) {
  std::string password = Window().editText(kPasswordEdit);
  std::string p = PasswordDigest(host, password, CodeText());
  Wipe(password);
  return p;
}

}  // namespace

void InstallCaptchaDialog(CaptchaDialogOps* dialog) { g_dialog.store(dialog); }

void LoginCommand() {
  // Today's service logs in by QR code: no number or password is asked.
  if (ProcessWebSession().speaksCurrentDialect()) return QrLoginCommand();
  // Refuse a second start while the dialog of the first one waits: both
  // would share one dialog and nested loop.
  static bool waiting = false;
  CaptchaDialogOps* dialog = g_dialog.load();
  if (waiting || dialog == nullptr) return;
  static const std::string kTitle = LocalText("信息");
  MainWindowOps& window = Window();
  if (window.editText(kLoginNumberEdit).empty()) {
    window.showMessage(LocalText("请先输入QQ号码以后在登录!"), kTitle);
    return;
  }
  std::string password = window.editText(kPasswordEdit);
  bool noPassword = password.empty();
  Wipe(password);
  if (noPassword) {
    window.showMessage(LocalText("请先输入QQ密码以后在登录!"), kTitle);
    return;
  }
  // A password is held from here on, and a session cookie after the login.
  KeepProcessPrivate();
  waiting = true;
  dialog->prepare();
  {
    WebClient client(ProcessWebSession());
    dialog->pictureFromBytes(Fetch(client, CaptchaImageUrl(window.editText(kLoginNumberEdit)), {}));
  }
  dialog->showPicture();
  dialog->run();
  waiting = false;
}

void CaptchaConfirm() {
  CaptchaDialogOps* dialog = g_dialog.load();
  if (dialog == nullptr || dialog->codeText().size() < kShortestCode) return;
  {
    std::lock_guard<std::mutex> lock(g_workers_mutex);
    ++g_workers_running;
  }
  ++g_started;
  try {
    std::thread([] {
      LoginWorker();
      WorkerEnded();
    }).detach();
  } catch (const std::system_error&) {
    --g_started;  // no thread: nothing started, nothing to wait for
    WorkerEnded();
  }
  dialog->destroyPicture();
  dialog->end(1);
}

void LoginWorker() {
  static const std::string kLoggingIn = LocalText("正在登陆中......");
  static const std::string kLoggedIn = LocalText("已登录");
  static const std::string kFailed = LocalText("失败");
  static const std::string kFinished = LocalText("登录操作已经完毕......");
  ScriptHost host;
  WebClient client(ProcessWebSession());
  MainWindowOps& window = Window();
  window.setStatus(kStatusActivity, kLoggingIn);
  std::string p = DigestOfFields(host);
  std::string url = LoginUrl(window.editText(kLoginNumberEdit), p, CodeText());
  const std::string answer = Fetch(client, url, LoginReferer());
  bool ok = LoginSucceeded(answer);
  {
    std::lock_guard<std::mutex> lock(g_problem_mutex);
    g_problem = ok ? std::string() : LoginProblem(client, answer);
  }
  window.setStatus(kStatusLogin, ok ? kLoggedIn : kFailed);
  window.setStatus(kStatusActivity, kFinished);
  g_last_succeeded.store(ok);
}

void WaitForLoginWorkers() {
  std::unique_lock<std::mutex> lock(g_workers_mutex);
  g_workers_done.wait(lock, [] { return g_workers_running == 0; });
}

std::uint64_t LoginWorkersStarted() { return g_started.load(); }

bool LastLoginSucceeded() { return g_last_succeeded.load(); }

std::string LastLoginProblem() {
  std::lock_guard<std::mutex> lock(g_problem_mutex);
  return g_problem;
}

}  // namespace qz
