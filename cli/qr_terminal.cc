// The QR-code login's terminal view.
#include "cli/qr_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/console.h"
#include "cli/terminal_events.h"
#include "engine/engine.h"
#include "frontend/qr_modules.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

class TerminalQrView {
 public:
  ~TerminalQrView() {
    if (!file_.empty()) RemoveFile(file_);
    if (!folder_.empty()) RemoveFolder(folder_);
  }

  void showCode(const std::string& png) {
    QrModules modules;
    if (QrModulesFromPng(png, &modules)) {
      WriteText(stderr, QrHalfBlocks(modules, StderrTakesEscapes()));
    } else {
      WriteText(stderr, "(the QR code cannot be drawn here; open the picture file)\n");
    }
    if (writePicture(png)) PrintText(stderr, "QR code picture: %s\n", file_.c_str());
    std::fflush(stderr);
  }

  void showState(QrState state, const std::string& text) {
    if (state == last_ && text == lastText_) return;
    last_ = state;
    lastText_ = text;
    // The text may quote the service's answer, whatever bytes it held.
    PrintText(stderr, "%s\n", TerminalText(text).c_str());
  }

 private:
  bool writePicture(const std::string& png) {
    if (folder_.empty()) {
      folder_ = MakePrivateFolder("qzalbum-qr");
      if (folder_.empty()) return false;
      file_ = folder_ + "/qrcode.png";
    }
    return ReplacePrivateFile(file_, png);
  }

  std::string folder_, file_;
  QrState last_ = QrState::kFailed;
  std::string lastText_;
};

}  // namespace

bool LoginByQrOnTerminal(Engine& engine, TerminalEvents& window) {
  TerminalQrView qr;
  TerminalLoginView view;
  view.qrCode = [&qr](const std::string& png) { qr.showCode(png); };
  view.qrState = [&qr](QrState state, const std::string& text) { qr.showState(state, text); };
  window.setLoginView(&view);
  const LoginResult result = window.runLogin([&engine] { engine.login({}); });
  window.setLoginView(nullptr);
  if (!result.ok())
    PrintText(stderr, "qzalbum: login failed: %s\n", TerminalText(result.problem).c_str());
  return result.ok();
}

}  // namespace qz
