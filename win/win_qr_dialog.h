// The QR-code login window of qzalbum.exe: dialog resource 1200 with the code
// drawn module by module with GDI, the polling state under it and
// "放弃登录", as the login service's QrDialogOps. The view operations come
// from the login thread and are posted to the window thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "login/qr_dialog_ops.h"
#include "frontend/qr_modules.h"

namespace qz {

class WinWindow;

class WinQrDialog final : public QrDialogOps {
 public:
  /// A dialog over window, which owns it and serves its waits.
  explicit WinQrDialog(WinWindow& window) : window_(window) {}

  static constexpr int kPicture = 1201;
  static constexpr int kState = 1202;
  static constexpr int kGiveUp = 1203;

  void showCode(const std::string& png) override;
  void showState(QrState state, const std::string& text) override;
  bool givenUp() override { return givenUp_.load(); }
  void open() override;
  void run() override;
  void close() override;

  /// The dialog; null before the first open().
  HWND handle() const { return dialog_; }

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM w, LPARAM l);
  void giveUp();

  WinWindow& window_;
  HWND dialog_ = nullptr;
  QrModules modules_;    // the code shown; window thread only
  bool closed_ = false;  // window thread only
  std::atomic<bool> givenUp_{false};
};

/// Fills area white and draws the code's dark modules black in it: whole
/// pixels a module, centred, with a quiet zone of at least two modules.
void DrawQrModules(HDC dc, const RECT& area, const QrModules& modules);

}  // namespace qz
