// The login: one object holds what a login attempt needs and leaves behind.
//
// loginCommand shows the verification image through the reports and waits
// (in the front end's runEventsWhile) until the step ends: confirmCode with
// a code starts a login thread, which reports the outcome in status parts 0
// and 1; cancel ends the step without one. In the current dialect the
// command opens the QR-code dialog instead and waits while a thread polls.
// The cookies of a successful login reach every later request through the
// shared store.
//
// Two services share nothing of their own: each has its own steps, flags
// and counts, and reports each outcome as it ends. The web session (cookies, hosts, dialect,
// identity) is the one they are given.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "login/qr_login.h"
#include "ui/engine_requests.h"
#include "ui/engine_results.h"

namespace qz {

class WebSession;

/// Where a login's texts and dialog steps go (local code page unless said
/// otherwise). Any of them may be empty: that report is dropped.
struct LoginReports {
  /// Status parts 0 and 1 (the caller's thread and login threads).
  std::function<void(int part, const std::string& text)> status;
  /// A message box (text, title), on the caller's thread.
  std::function<void(const std::string& text, const std::string& title)> message;
  /// How each attempt ended (login thread; the caller's for a cancelled one).
  std::function<void(const LoginResult& result)> loggedIn;

  /// The verification step, on the caller's thread: the dialog shows the
  /// image bytes (none when they are no picture) with an empty code field;
  /// confirmCode or cancel may be called from within.
  std::function<void(const std::string& bytes)> verificationImage;
  /// The step has ended (a code was taken or the login cancelled), on the
  /// thread that ended it.
  std::function<void()> verificationEnded;

  /// The QR-code dialog: opened on the caller's thread; a code (PNG bytes),
  /// a state (UTF-8 text) and the close come from the login thread.
  std::function<void()> qrOpened;
  std::function<void(const std::string& png)> qrCode;
  std::function<void(QrState state, const std::string& text)> qrState;
  std::function<void()> qrClosed;

  /// Where the caller waits for a dialog step: the front end kept
  /// responsive while busy() is true (empty: a plain wait on the caller's
  /// thread). wake: what busy() tests may have changed (any thread).
  std::function<void(const std::function<bool()>& busy)> runEventsWhile;
  std::function<void()> wake;
};

class LoginService {
 public:
  /// Logs in on web, which must outlive the service.
  LoginService(WebSession& web, LoginReports reports);
  /// Waits for the login threads still running.
  ~LoginService();
  LoginService(const LoginService&) = delete;
  LoginService& operator=(const LoginService&) = delete;

  /// The click of button 1006. Checks the number and password, fetches the
  /// verification image, shows it and waits until the step ends. A second
  /// call while a step waits returns at once and does nothing. In the
  /// current dialect: one QR-code login while its dialog waits.
  void loginCommand(LoginRequest request);
  /// The verification dialog's confirm button with its code text (any
  /// thread): while a step waits and with a code of at least 4 bytes, starts
  /// one login thread with that attempt's request and this code, and ends
  /// the step; else nothing.
  void confirmCode(std::string code);
  /// Giving up (any thread): a waiting verification step ends without a
  /// login; a running QR-code login ends at its next poll.
  void cancel();

  /// Blocks until every login thread started so far has finished.
  void waitForWorkers();

  /// How the QR-code login polls; tests poll faster.
  void setQrTiming(const QrLoginTiming& timing);

  /// Number of verification-code login threads started so far.
  std::uint64_t workersStarted() const;

 private:
  class QrView;

  void qrLoginCommand();
  void captchaWorker(LoginRequest request, std::string code);
  void qrWorker(const QrLoginTiming& timing);
  /// The verification step has ended: tells the front end and the wait.
  void endStep();
  /// The QR-code login has ended: closes its dialog and ends the wait.
  void closeQr();
  /// Waits on the caller's thread while busy() is true.
  void waitWhile(const std::function<bool()>& busy);
  void wake();
  /// Runs body on a detached thread counted by waitForWorkers; false when no
  /// thread could be made.
  bool startThread(std::function<void()> body);
  void threadEnded();
  void status(int part, const std::string& text) const;

  WebSession& web_;
  const LoginReports reports_;

  mutable std::mutex mutex_;
  std::condition_variable threadsDone_;
  bool waiting_ = false;        // a verification step waits; guarded by mutex_
  bool stepEnded_ = false;      // guarded by mutex_
  LoginRequest pending_;        // the waiting attempt's request; guarded by mutex_
  int threadsRunning_ = 0;      // guarded by mutex_
  std::uint64_t started_ = 0;   // guarded by mutex_
  bool qrRunning_ = false;      // guarded by mutex_
  bool qrClosed_ = false;       // guarded by mutex_
  QrLoginTiming qrTiming_;      // guarded by mutex_
  std::atomic<bool> qrGivenUp_{false};

  // The plain wait: wakes_ counts the wake() calls.
  std::mutex wakeMutex_;
  std::condition_variable woken_;
  std::uint64_t wakes_ = 0;  // guarded by wakeMutex_
};

}  // namespace qz
