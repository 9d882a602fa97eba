// The login: one object holds what a login attempt needs and leaves behind.
//
// loginCommand runs on the window thread and waits (nested) in the
// verification dialog; a confirmed code starts a login thread, which reports
// the outcome in status parts 0 and 1. In the current dialect the command
// shows the QR-code dialog instead while a thread polls. The cookies of a
// successful login reach every later request through the shared store.
//
// Two services share nothing of their own: each has its own dialogs, flags,
// counts and problem text. The web session (cookies, hosts, dialect,
// identity) is the one they are given.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "login/captcha_dialog_ops.h"
#include "login/qr_dialog_ops.h"
#include "login/qr_login.h"
#include "ui/engine_requests.h"
#include "ui/engine_results.h"

namespace qz {

class WebSession;

/// Where a login's texts go: status parts (0 and 1, local code page) and
/// message boxes (text, title). Called from the window thread and from
/// login threads.
struct LoginReports {
  std::function<void(int part, const std::string& text)> status;
  std::function<void(const std::string& text, const std::string& title)> message;
  /// How each attempt ended (login thread; the caller's for a cancelled one).
  std::function<void(const LoginResult& result)> loggedIn;
};

class LoginService {
 public:
  /// Logs in on web. Either dialog may be null: that kind of login then
  /// does nothing. The session and the dialogs must outlive the service.
  LoginService(WebSession& web, CaptchaDialogOps* captcha, QrDialogOps* qr, LoginReports reports);
  /// Waits for the login threads still running.
  ~LoginService();
  LoginService(const LoginService&) = delete;
  LoginService& operator=(const LoginService&) = delete;

  /// The click of button 1006. Checks the number and password, fetches the
  /// verification image and waits in the dialog. A second call while the
  /// dialog waits returns at once and does nothing. In the current dialect:
  /// one QR-code login while its dialog waits.
  void loginCommand(LoginRequest request);
  /// The verification dialog's confirm button: while an attempt waits and
  /// with a code of at least 4 bytes, starts one login thread with that
  /// attempt's request and ends the dialog; else nothing.
  void captchaConfirm();

  /// Blocks until every login thread started so far has finished. Not on the
  /// window thread of a dialog whose codeText() is served by that thread.
  void waitForWorkers();
  /// Number of verification-code login threads started by this service.
  std::uint64_t workersStarted() const;
  /// True when the most recently finished verification-code login set "已登录".
  bool lastSucceeded() const;
  /// Why the last login attempt failed, in plain English (the service's own
  /// message when it sent one); empty after a success.
  std::string lastProblem() const;

  /// How the QR-code login polls; tests poll faster.
  void setQrTiming(const QrLoginTiming& timing);

 private:
  void qrLoginCommand();
  void captchaWorker(LoginRequest request);
  void qrWorker(const QrLoginTiming& timing);
  /// Runs body on a detached thread counted by waitForWorkers; false when no
  /// thread could be made.
  bool startThread(std::function<void()> body);
  void threadEnded();
  void status(int part, const std::string& text) const;

  WebSession& web_;
  CaptchaDialogOps* const captcha_;
  QrDialogOps* const qr_;
  const LoginReports reports_;

  // The window thread's own: the request of the attempt whose dialog waits.
  bool waiting_ = false;
  LoginRequest pending_;

  mutable std::mutex mutex_;
  std::condition_variable threadsDone_;
  int threadsRunning_ = 0;      // guarded by mutex_
  std::uint64_t started_ = 0;   // guarded by mutex_
  bool lastSucceeded_ = false;  // guarded by mutex_
  std::string problem_;         // guarded by mutex_
  bool qrRunning_ = false;      // guarded by mutex_
  QrLoginTiming qrTiming_;      // guarded by mutex_
};

}  // namespace qz
