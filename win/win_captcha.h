// The verification dialog of qzalbum.exe: dialog resource 1100 with a
// picture control made at run time, shown and ended by the login's events;
// its button hands the code to the engine. Window thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

namespace qz {

class WinWindow;

class WinCaptchaDialog {
 public:
  /// A dialog over window, which serves its keyboard; its button (1103)
  /// hands the code field's text (local code page) to confirm.
  WinCaptchaDialog(WinWindow& window, std::function<void(const std::string& code)> confirm)
      : window_(window), confirm_(std::move(confirm)) {}
  WinCaptchaDialog(const WinCaptchaDialog&) = delete;
  WinCaptchaDialog& operator=(const WinCaptchaDialog&) = delete;

  /// The step begins: creates the dialog when it does not exist, empties
  /// the code field, shows the picture decoded from bytes (an empty one when
  /// they are no picture) and the dialog with the focus in the field.
  void show(const std::string& bytes);
  /// The step has ended: destroys the picture control and hides the dialog.
  void end();

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM w, LPARAM l);

  WinWindow& window_;
  const std::function<void(const std::string&)> confirm_;
  HWND dialog_ = nullptr;
  HWND picture_ = nullptr;
  HBITMAP bitmap_ = nullptr;
};

}  // namespace qz
