// --login on the command line.
#include "cli/cli_login.h"

#include <cstdio>

#include "cli/headless_captcha.h"
#include "engine/engine.h"
#include "login/login_service.h"
#include "login/secrecy.h"
#include "text/code_page.h"

namespace qz {

bool LoginFromTerminal(Engine& engine, TerminalEvents& window, const std::string& number) {
  KeepProcessPrivate();  // before the password is read
  std::string password = ReadPassword();
  if (password.empty()) {
    std::fprintf(stderr, "qzalbum: no password (set QZALBUM_PASSWORD or use a terminal)\n");
    return false;
  }
  HeadlessCaptchaDialog dialog;
  engine.setLoginDialogs(&dialog, nullptr);
  // The dialog goes before the engine: so does the login service over it.
  struct Unset {
    Engine& engine;
    ~Unset() { engine.setLoginDialogs(nullptr, nullptr); }
  } unset{engine};
  LoginService& login = engine.loginService();
  const bool ok = RunHeadlessLogin(login, {number, password});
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
