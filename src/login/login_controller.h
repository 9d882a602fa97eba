// Login: the verification dialog, the digest and the login request.
//
// LoginCommand runs on the window thread and waits (nested) in the dialog;
// a confirmed code starts LoginWorker on a detached thread, which reports
// the outcome in status parts 0 and 1. The cookies of a successful login
// reach every later request through the web session's cookie store.
#pragma once

#include <cstdint>
#include <string>

namespace qz {

/// The verification-code dialog as the login controller sees it. The window
/// implements it in Qt; the command line over files and the terminal.
class CaptchaDialogOps {
 public:
  virtual ~CaptchaDialogOps() = default;
  /// Empties the code field and the picture; creates the dialog when it does
  /// not exist.
  virtual void prepare() = 0;
  /// Decodes image bytes into the picture; false leaves it empty.
  virtual bool pictureFromBytes(const std::string& bytes) = 0;
  /// Shows the picture control with the current picture.
  virtual void showPicture() = 0;
  /// Shows the dialog and waits (nested) until it is ended; returns the end
  /// value. Confirming a code of at least 4 bytes calls CaptchaConfirm().
  virtual int run() = 0;
  /// Ends the wait and hides the dialog.
  virtual void end(int value) = 0;
  /// Current code text (local code page), readable from any thread.
  virtual std::string codeText() = 0;
  /// Destroys the picture control (after a confirmed code).
  virtual void destroyPicture() = 0;
};

/// Installs the dialog the login uses; it must outlive every login thread.
void InstallCaptchaDialog(CaptchaDialogOps* dialog);

/// Click handler of button 1006. Checks the number and password fields,
/// fetches the verification image and waits in the dialog. A second call
/// while the dialog waits returns at once and does nothing.
void LoginCommand();
/// Click handler of button 1103 of the verification dialog: with a code of
/// at least 4 bytes, starts one LoginWorker and ends the dialog; else nothing.
void CaptchaConfirm();
/// The login thread's body: digest, login request, status parts 0 and 1.
void LoginWorker();

/// Blocks until every LoginWorker started so far has finished. Not on the
/// window thread of a dialog whose codeText() is served by that thread.
void WaitForLoginWorkers();
/// Number of LoginWorker threads started since the program began.
std::uint64_t LoginWorkersStarted();
/// True when the most recently finished LoginWorker set "已登录".
bool LastLoginSucceeded();
/// Why the last login attempt failed, in plain English (the service's own
/// message when it sent one); empty after a success.
std::string LastLoginProblem();

}  // namespace qz
