// The verification dialog of the command line (--login): the image goes to a
// file whose path is printed, the code and the password come from the
// terminal.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "login/captcha_dialog_ops.h"
#include "login/login_service.h"

namespace qz {

/// CaptchaDialogOps over files and a terminal. The image is written to
/// "captcha.<ext>" in a fresh private temporary folder (mkdtemp), removed
/// again when the picture is destroyed or the object ends.
class HeadlessCaptchaDialog final : public CaptchaDialogOps {
 public:
  /// in: where codes are read (null: standard input when usable, else
  /// /dev/tty); out: where the image path and prompts go.
  explicit HeadlessCaptchaDialog(std::FILE* in = nullptr, std::FILE* out = stderr);
  ~HeadlessCaptchaDialog() override;

  void prepare() override;
  /// Writes the bytes of a picture (JPEG, PNG, GIF, BMP by signature) to
  /// the image file and prints its path; false for empty or foreign bytes, a
  /// JPEG cut off before its end marker, or when the file cannot be written.
  bool pictureFromBytes(const std::string& bytes) override;
  void showPicture() override;
  /// Reads lines until a code of at least 4 bytes is confirmed (shorter
  /// ones ask again); returns the end value, 0 at end of input.
  int run() override;
  void end(int value) override;
  std::string codeText() override;
  void destroyPicture() override;

  /// Path of the image file; empty when none is written.
  std::string picturePath() const { return picturePath_; }

 private:
  std::FILE* input();
  void removePicture();

  std::FILE* in_;
  std::FILE* out_;
  std::FILE* tty_ = nullptr;
  std::mutex mutex_;
  std::string code_;  // guarded by mutex_
  std::string pictureDir_;
  std::string picturePath_;
  bool ended_ = false;
  int endValue_ = 0;
};

/// The password for --login: QZALBUM_PASSWORD when set, else read from the
/// terminal (/dev/tty) without echo. Local code page; empty when neither.
std::string ReadPassword();

/// Runs one login of login (whose dialog is headless) with request, then
/// waits for the login thread. True when status part 0 became "已登录".
bool RunHeadlessLogin(LoginService& login, LoginRequest request);

}  // namespace qz
