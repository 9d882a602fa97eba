// Login: the verification dialog, the digest and the login request.
#pragma once

#include <string>

namespace qz {

/// The verification-code dialog as the login controller sees it. The window
/// implements it in Qt; the command line over files and the terminal.
class CaptchaDialogOps {
 public:
  virtual ~CaptchaDialogOps() = default;
  /// Empties the code field; creates the dialog when it does not exist.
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

void InstallCaptchaDialog(CaptchaDialogOps* dialog);

/// Click handler of button 1006.
void LoginCommand();
/// Click handler of button 1103 of the verification dialog.
void CaptchaConfirm();
/// The login thread's body.
void LoginWorker();

}  // namespace qz
