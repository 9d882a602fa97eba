// The exit sequence over the window's desktop services.
#include "app/exit_sequence.h"

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "frontend/exit_sequence.h"

namespace qz {
namespace {

class WindowExitDesktop final : public ExitDesktop {
 public:
  explicit WindowExitDesktop(DesktopServices& desktop) : desktop_(desktop) {}
  bool askYesNo(const char* text, const char* title) override {
    return desktop_.askYesNo(QString::fromUtf8(text), QString::fromUtf8(title));
  }
  void openAddress(const char* address) override {
    desktop_.openAddress(QString::fromUtf8(address));
  }
  void endProcess(int exitCode) override { desktop_.endProcess(exitCode); }

 private:
  DesktopServices& desktop_;
};

}  // namespace

void CloseCommand(MainWindow& window) { ExitSequence(window, true); }

void QuitCommand(MainWindow& window) { ExitSequence(window, false); }

void ExitSequence(MainWindow& window, bool withAdvertPage) {
  WindowExitDesktop desktop(window.desktop());
  RunExitSequence(window.engine(), desktop, withAdvertPage);
}

}  // namespace qz
