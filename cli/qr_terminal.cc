// The QR-code login's terminal view.
#include "cli/qr_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "login/qr_login.h"
#include "login/qr_modules.h"

namespace qz {
namespace {

class TerminalQrView final : public QrLoginView {
 public:
  ~TerminalQrView() override {
    if (!file_.empty()) ::unlink(file_.c_str());
    if (!folder_.empty()) ::rmdir(folder_.c_str());
  }

  void showCode(const std::string& png) override {
    QrModules modules;
    if (QrModulesFromPng(png, &modules)) {
      std::fputs(QrHalfBlocks(modules, ::isatty(2) == 1).c_str(), stderr);
    } else {
      std::fputs("(the QR code cannot be drawn here; open the picture file)\n", stderr);
    }
    if (writePicture(png)) std::fprintf(stderr, "QR code picture: %s\n", file_.c_str());
    std::fflush(stderr);
  }

  void showState(QrState state, const std::string& text) override {
    if (state == last_ && text == lastText_) return;
    last_ = state;
    lastText_ = text;
    std::fprintf(stderr, "%s\n", text.c_str());
  }

  bool givenUp() override { return false; }

 private:
  bool writePicture(const std::string& png) {
    if (folder_.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern =
          std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qzalbum-qr-XXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr) return false;
      folder_ = pattern;
      file_ = folder_ + "/qrcode.png";
    }
    const int fd =
        ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < png.size()) {
      const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    ::close(fd);
    return written == png.size();
  }

  std::string folder_, file_;
  QrState last_ = QrState::kFailed;
  std::string lastText_;
};

}  // namespace

bool LoginByQrOnTerminal() {
  TerminalQrView view;
  QrLoginResult result = RunQrLogin(view);
  if (!result.ok) std::fprintf(stderr, "qzalbum: login failed: %s\n", result.reason.c_str());
  return result.ok;
}

}  // namespace qz
