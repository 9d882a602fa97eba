// The verification dialog of qzalbum.exe: dialog resource 1100 with a
// picture control made at run time, as the login's CaptchaDialogOps. Every call but codeText runs
// on the window thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "login/captcha_dialog_ops.h"

namespace qz {

class WinWindow;

class WinCaptchaDialog final : public CaptchaDialogOps {
 public:
  /// A dialog over window, which serves its keyboard and its waits.
  explicit WinCaptchaDialog(WinWindow& window) : window_(window) {}
  void prepare() override;
  bool pictureFromBytes(const std::string& bytes) override;
  void showPicture() override;
  int run() override;
  void end(int value) override;
  std::string codeText() override;
  void destroyPicture() override;

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM w, LPARAM l);

  WinWindow& window_;
  HWND dialog_ = nullptr;
  HWND picture_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  std::atomic<bool> ended_{false};
  int endValue_ = 0;
  std::mutex mutex_;
  std::string code_;  // the code field's text as last changed, guarded by mutex_
};

}  // namespace qz
