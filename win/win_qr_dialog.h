// The QR-code login window of qzalbum.exe: dialog resource 1200 with the code
// drawn module by module with GDI, the polling state under it and
// "放弃登录", shown by the login's events. open() runs on the window thread;
// showCode, showState and close come from the login thread and are posted
// to it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "frontend/qr_modules.h"

namespace qz {

class WinWindow;

class WinQrDialog {
 public:
  /// A dialog over window, which owns it and serves its keyboard; giving up
  /// (the button, Escape, the close box) calls cancel.
  WinQrDialog(WinWindow& window, std::function<void()> cancel)
      : window_(window), cancel_(std::move(cancel)) {}
  WinQrDialog(const WinQrDialog&) = delete;
  WinQrDialog& operator=(const WinQrDialog&) = delete;

  static constexpr int kPicture = 1201;
  static constexpr int kState = 1202;
  static constexpr int kGiveUp = 1203;

  /// Shows the dialog without a code, "正在获取二维码......" under it.
  void open();
  /// A new code to scan (PNG bytes).
  void showCode(const std::string& png);
  /// The state under the code (UTF-8).
  void showState(const std::string& text);
  /// Hides the dialog.
  void close();

  /// The dialog; null before the first open().
  HWND handle() const { return dialog_; }

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM w, LPARAM l);
  void giveUp();

  WinWindow& window_;
  const std::function<void()> cancel_;
  HWND dialog_ = nullptr;  // made by the first open(), before any login thread
  QrModules modules_;      // the code shown; window thread only
};

/// Fills area white and draws the code's dark modules black in it: whole
/// pixels a module, centred, with a quiet zone of at least two modules.
void DrawQrModules(HDC dc, const RECT& area, const QrModules& modules);

}  // namespace qz
