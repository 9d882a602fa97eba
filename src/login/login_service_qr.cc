// LoginService in the current dialect: the QR-code dialog opened and waited
// for on the caller's thread, the flow on a thread of its own.
#include "login/login_service.h"

#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/web_session.h"

namespace qz {

/// The flow's view: its codes and states go to the reports, and it gives up
/// once cancel() was called.
class LoginService::QrView final : public QrLoginView {
 public:
  explicit QrView(LoginService& service) : service_(service) {}
  void showCode(const std::string& png) override {
    if (service_.reports_.qrCode) service_.reports_.qrCode(png);
  }
  void showState(QrState state, const std::string& text) override {
    if (service_.reports_.qrState) service_.reports_.qrState(state, text);
  }
  bool givenUp() override { return service_.qrGivenUp_.load(); }

 private:
  LoginService& service_;
};

void LoginService::qrLoginCommand() {
  QrLoginTiming timing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (qrRunning_) return;
    qrRunning_ = true;
    qrClosed_ = false;
    timing = qrTiming_;
  }
  qrGivenUp_ = false;
  status(kStatusActivity, LocalText("正在登陆中......"));
  if (reports_.qrOpened) reports_.qrOpened();
  if (startThread([this, timing] { qrWorker(timing); })) {
    waitWhile([this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return !qrClosed_;
    });
  } else {
    closeQr();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  qrRunning_ = false;
}

void LoginService::qrWorker(const QrLoginTiming& timing) {
  QrView view(*this);
  QrLoginResult result = RunQrLogin(web_, view, timing);
  status(kStatusLogin, LocalText(result.ok ? "已登录" : "失败"));
  status(kStatusActivity, Utf8ToLocal(result.ok ? "登录成功: " + result.nickname : result.reason));
  closeQr();
  if (!reports_.loggedIn) return;
  LoginResult done;
  done.outcome = result.ok ? LoginOutcome::kSucceeded : LoginOutcome::kFailed;
  if (result.ok) done.account = web_.serviceSession().uin;
  done.nickname = result.nickname;
  done.problem = result.reason;
  reports_.loggedIn(done);
}

void LoginService::closeQr() {
  // The dialog is told first: a front end that hides it on its own thread
  // has it queued before the wait ends.
  if (reports_.qrClosed) reports_.qrClosed();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    qrClosed_ = true;
  }
  wake();
}

}  // namespace qz
