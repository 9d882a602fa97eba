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
#include "app/working_set.h"
#include "download/download_command.h"
#include "login/qt/qr_login_dialog.h"
#include "login/qt/qt_captcha_dialog_ops.h"
#include "login/service_session.h"
#include "login/window_login.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/process_web_session.h"

namespace qz {

int RunWindow(const char* program, const ParsedCommandLine& parsed) {
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(program), nullptr};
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
  InstallDownloadHandlers();
  // The exit sequence ends the process from within exec: none of these is
  // destroyed while a login thread may still use it.
  QtCaptchaDialogOps captcha;
  QtQrDialogOps qr;

  MainWindow window;
  InstallFrontEnd(&window.windowOps(), &window.tableOps());
  LoginService login(ProcessWebSession(), &captcha, &qr, LoginReportsTo(window.windowOps()));
  BindLoginCommand(window, login);
  ApplyStartOptions(parsed, &window);
  // Logged in already by --cookies.
  if (!ProcessWebSession().serviceSession().uin.empty())
    Window().setStatus(kStatusLogin, LocalText("已登录"));
  InstallRuntimeErrorBox(&window);
  TrimWorkingSet();
  EnableDebugPrivilege();
  window.show();
  application.exec();  // ends only through the exit sequence
  return 0;
}

}  // namespace qz
