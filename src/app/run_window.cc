// The program start of the window: the order of start-up and the modal loop.
#include <QApplication>
#include <cstdio>

#include "app/app.h"
#include "app/command_wiring.h"
#include "app/display_check.h"
#include "app/main_window.h"
#include "app/runtime_error_box.h"
#include "app/start_options.h"
#include "app/translations.h"
#include "app/window_ops.h"
#include "app/working_set.h"
#include "engine/engine.h"
#include "frontend/program_start.h"

namespace qz {

int RunWindow(Engine& engine, const char* program, const ParsedCommandLine& parsed) {
  // QApplication keeps these for its whole life, which ends in this call.
  int argc = 1;
  char* argv[] = {const_cast<char*>(program), nullptr};
  if (!DisplayNamed()) {
    std::fprintf(stderr,
                 "qzalbum: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                 "not set); the command line works without one, see qzalbum --help\n");
    return 2;
  }
  GuardPlatformStart();
  QApplication application(argc, argv);
  EndPlatformGuard();
  InstallChineseTranslations();
  QApplication::setApplicationName(QStringLiteral("qzalbum"));
  QApplication::setDesktopFileName(QStringLiteral("qzalbum"));
  MainWindow window(engine);
  ApplyStartOptions(parsed, &window);
  ShowStartLogin(engine, window.windowOps());
  TrimWorkingSet();
  StartTrimmingThread();
  EnableDebugPrivilege();
  window.show();
  application.exec();  // ends only through the exit sequence
  return 0;
}

}  // namespace qz
