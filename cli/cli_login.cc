// --login on the command line.
#include "cli/cli_login.h"

#include <cstdio>

#include "cli/headless_captcha.h"
#include "login/login_service.h"
#include "login/secrecy.h"
#include "login/window_login.h"
#include "text/code_page.h"
#include "web/process_web_session.h"

namespace qz {

bool LoginFromTerminal(HeadlessWindow& window) {
  KeepProcessPrivate();  // before the password is read
  std::string password = ReadPassword();
  if (password.empty()) {
    std::fprintf(stderr, "qzalbum: no password (set QZALBUM_PASSWORD or use a terminal)\n");
    return false;
  }
  HeadlessCaptchaDialog dialog;
  LoginService login(ProcessWebSession(), &dialog, nullptr, LoginReportsTo(window));
  const bool ok = RunHeadlessLogin(login, {window.editText(kLoginNumberEdit), password});
  WipeText(&password);
  if (ok) {
    if (window.verbosity() != Verbosity::kQuiet)
      std::fprintf(stderr, "%s\n", LocalToUtf8(window.status(kStatusLogin)).c_str());
    return true;
  }
  if (login.workersStarted() == 0) {
    std::fprintf(stderr, "qzalbum: login cancelled: no verification code was entered\n");
  } else {
    std::fprintf(stderr, "qzalbum: login failed: %s\n", login.lastProblem().c_str());
  }
  return false;
}

}  // namespace qz
