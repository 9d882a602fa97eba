// The login button in the current dialect: the QR code in the verification
// dialog, the polling state as text, a way to give up.
#pragma once

#include "login/qr_login.h"

namespace qz {

/// The QR-code dialog as the login command sees it. The view operations
/// (showCode, showState, givenUp) come from the login thread; open and run
/// from the window thread; close from any thread.
class QrDialogOps : public QrLoginView {
 public:
  /// Shows the dialog without a code, with its give-up button armed.
  virtual void open() = 0;
  /// Waits (nested, the window responsive) until close() is called.
  virtual void run() = 0;
  /// Ends the wait and hides the dialog.
  virtual void close() = 0;
};

/// Installs the dialog; it must outlive every login thread.
void InstallQrDialog(QrDialogOps* dialog);

/// Runs one QR-code login on its own thread while the dialog waits; sets
/// status part 0 to "已登录" or "失败" and part 1 to the outcome. A second
/// call while a login runs does nothing.
void QrLoginCommand();

}  // namespace qz
