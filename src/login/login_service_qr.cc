// LoginService in the current dialect: the QR-code dialog on the window
// thread, the flow on a thread of its own.
#include "login/login_service.h"

#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/web_session.h"

namespace qz {

void LoginService::qrLoginCommand() {
  QrLoginTiming timing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (qr_ == nullptr || qrRunning_) return;
    qrRunning_ = true;
    timing = qrTiming_;
  }
  status(kStatusActivity, LocalText("正在登陆中......"));
  qr_->open();
  if (startThread([this, timing] { qrWorker(timing); })) {
    qr_->run();
  } else {
    qr_->close();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  qrRunning_ = false;
}

void LoginService::qrWorker(const QrLoginTiming& timing) {
  QrLoginResult result = RunQrLogin(web_, *qr_, timing);
  status(kStatusLogin, LocalText(result.ok ? "已登录" : "失败"));
  status(kStatusActivity, Utf8ToLocal(result.ok ? "登录成功: " + result.nickname : result.reason));
  qr_->close();
  if (!reports_.loggedIn) return;
  LoginResult done;
  done.outcome = result.ok ? LoginOutcome::kSucceeded : LoginOutcome::kFailed;
  if (result.ok) done.account = web_.serviceSession().uin;
  done.nickname = result.nickname;
  done.problem = result.reason;
  reports_.loggedIn(done);
}

}  // namespace qz
