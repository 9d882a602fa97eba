// The QR-code dialog of the login in the current dialect, as the login
// service sees it.
#pragma once

#include "login/qr_login.h"

namespace qz {

/// The view operations (showCode, showState, givenUp) come from the login
/// thread; open and run from the window thread; close from any thread.
class QrDialogOps : public QrLoginView {
 public:
  /// Shows the dialog without a code, with its give-up button armed.
  virtual void open() = 0;
  /// Waits (nested, the window responsive) until close() is called.
  virtual void run() = 0;
  /// Ends the wait and hides the dialog.
  virtual void close() = 0;
};

}  // namespace qz
