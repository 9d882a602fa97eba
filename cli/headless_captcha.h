// The verification dialog of the command line (--login): the image goes to a
// file whose path is printed, the code and the password come from the
// terminal.
#pragma once

#include <cstdio>
#include <functional>
#include <string>


namespace qz {

/// The verification dialog over files and a terminal. The image is written
/// to "captcha.<ext>" in a fresh private temporary folder (mkdtemp), removed
/// again when the dialog ends or the object goes.
class HeadlessCaptchaDialog {
 public:
  /// in: where codes are read (null: standard input when usable, else
  /// /dev/tty); out: where the image path and prompts go.
  explicit HeadlessCaptchaDialog(std::FILE* in = nullptr, std::FILE* out = stderr);
  ~HeadlessCaptchaDialog();
  HeadlessCaptchaDialog(const HeadlessCaptchaDialog&) = delete;
  HeadlessCaptchaDialog& operator=(const HeadlessCaptchaDialog&) = delete;

  /// The verification step: writes the bytes of a picture (JPEG, PNG, GIF,
  /// BMP by signature) to the image file and prints its path (nothing for
  /// empty or foreign bytes, a JPEG cut off before its end marker, or a file
  /// that cannot be written), then reads lines until end() (shorter codes
  /// than 4 bytes ask again), handing each code to confirm; cancel at the
  /// end of input.
  void show(const std::string& bytes, const std::function<void(const std::string&)>& confirm,
            const std::function<void()>& cancel);
  /// The step has ended: the picture goes, the reading stops.
  void end();

  /// Path of the image file; empty when none is written.
  std::string picturePath() const { return picturePath_; }

 private:
  bool writePicture(const std::string& bytes);
  std::FILE* input();
  void removePicture();

  std::FILE* in_;
  std::FILE* out_;
  std::FILE* tty_ = nullptr;
  std::string pictureDir_;
  std::string picturePath_;
  bool ended_ = false;
};

/// The password for --login: QZALBUM_PASSWORD when set, else read from the
/// terminal (/dev/tty) without echo. Local code page; empty when neither.
std::string ReadPassword();

}  // namespace qz
