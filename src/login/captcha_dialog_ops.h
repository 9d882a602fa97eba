// The verification-code dialog as the login sees it. The window implements
// it in Qt (and Win32), the command line over files and the terminal.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace qz {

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
  /// value. The confirm button calls confirmCode().
  virtual int run() = 0;
  /// Ends the wait and hides the dialog.
  virtual void end(int value) = 0;
  /// Current code text (local code page), readable from any thread.
  virtual std::string codeText() = 0;
  /// Destroys the picture control (after a confirmed code).
  virtual void destroyPicture() = 0;

  /// What the confirm button does; the login service that uses this dialog
  /// sets it when it is made and clears it when it ends.
  void setConfirmHandler(std::function<void()> handler) { confirm_ = std::move(handler); }

 protected:
  /// The confirm button (1103) was pressed.
  void confirmCode() {
    if (confirm_) confirm_();
  }

 private:
  std::function<void()> confirm_;
};

}  // namespace qz
