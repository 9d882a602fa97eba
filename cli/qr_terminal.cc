// The QR-code login's terminal view.
#include "cli/qr_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/console.h"
#include "cli/diagnostic.h"
#include "cli/interrupt_watch.h"
#include "cli/terminal_events.h"
#include "engine/engine.h"
#include "frontend/common_options.h"
#include "frontend/qr_modules.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

class TerminalQrView {
 public:
  ~TerminalQrView() { removePicture(); }

  void removePicture() {
    if (!file_.empty()) RemoveFile(file_);
    if (!folder_.empty()) RemoveFolder(folder_);
    file_.clear();
    folder_.clear();
  }

  void showCode(const std::string& png) {
    QrModules modules;
    if (QrModulesFromPng(png, &modules)) {
      WriteText(stderr, QrHalfBlocks(modules, StderrTakesEscapes()));
    } else {
      WriteText(stderr, "qzalbum: cannot draw the QR code here: open its picture file\n");
    }
    if (writePicture(png)) {
      PrintText(stderr, "QR code picture: %s\n", file_.c_str());
    } else {
      WriteText(stderr, "qzalbum: cannot write the QR code picture to a private file\n");
    }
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

int LoginByQrOnTerminal(Engine& engine, TerminalEvents& window) {
  // Made before the picture, gone after it: an interrupt until the picture
  // is removed ends the wait, never the process.
  InterruptWatch interrupts;
  TerminalQrView qr;
  TerminalLoginView view;
  view.qrCode = [&qr](const std::string& png) { qr.showCode(png); };
  view.qrState = [&qr](QrState state, const std::string& text) { qr.showState(state, text); };
  window.setLoginView(&view);
  // The login's wait looks at the interrupt: the first one gives it up.
  bool givenUp = false;
  window.setWaitHook([&engine, &interrupts, &givenUp] {
    if (givenUp || !interrupts.caught()) return;
    givenUp = true;
    engine.cancelLogin();
  });
  const LoginResult result = window.runLogin([&engine] { engine.login({}); });
  window.setWaitHook({});
  window.setLoginView(nullptr);
  qr.removePicture();
  if (interrupts.caught()) {
    ReportProblem("login by QR code interrupted", "the QR code picture is removed");
    return interrupts.exitStatus();
  }
  if (result.ok()) return kExitOk;
  // The reason (the service's or ours, often Chinese) was printed as a
  // state already; here it is a quoted detail.
  ReportProblem("login by QR code failed", result.problem);
  return kExitFailed;
}

}  // namespace qz
