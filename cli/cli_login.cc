// --login on the command line.
#include "cli/cli_login.h"

#include <cstdio>

#include "cli/headless_captcha.h"
#include "login/login_controller.h"
#include "login/secrecy.h"
#include "text/code_page.h"

namespace qz {

bool LoginFromTerminal(TerminalEvents& window, const std::string& number) {
  KeepProcessPrivate();  // before the password is read
  std::string password = ReadPassword();
  if (password.empty()) {
    std::fprintf(stderr, "qzalbum: no password (set QZALBUM_PASSWORD or use a terminal)\n");
    return false;
  }
  window.setLoginFields(number, password);
  WipeText(&password);
  HeadlessCaptchaDialog dialog;
  InstallCaptchaDialog(&dialog);
  const std::uint64_t before = LoginWorkersStarted();
  const bool ok = RunHeadlessLogin();
  InstallCaptchaDialog(nullptr);
  window.setLoginFields(number, std::string());
  if (ok) {
    if (window.verbosity() != Verbosity::kQuiet)
      std::fprintf(stderr, "%s\n", LocalToUtf8(window.status(kStatusLogin)).c_str());
    return true;
  }
  if (LoginWorkersStarted() == before) {
    std::fprintf(stderr, "qzalbum: login cancelled: no verification code was entered\n");
  } else {
    std::fprintf(stderr, "qzalbum: login failed: %s\n", LastLoginProblem().c_str());
  }
  return false;
}

}  // namespace qz
