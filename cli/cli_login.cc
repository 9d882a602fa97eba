// --login on the command line.
#include "cli/cli_login.h"

#include <cstdio>

#include "cli/console.h"
#include "cli/diagnostic.h"
#include "cli/headless_captcha.h"
#include "engine/engine.h"
#include "engine/secrets.h"
#include "text/code_page.h"

namespace qz {

bool LoginFromTerminal(Engine& engine, TerminalEvents& window, const std::string& number) {
  KeepProcessPrivate();  // before the password is read
  std::string password = ReadPassword();
  if (password.empty()) {
    ReportProblem("cannot log in as " + LocalToUtf8(number),
                  "no password (set QZALBUM_PASSWORD or use a terminal)");
    return false;
  }
  HeadlessCaptchaDialog dialog;
  TerminalLoginView view;
  view.verificationImage = [&engine, &dialog](const std::string& bytes) {
    dialog.show(
        bytes, [&engine](const std::string& code) { engine.confirmCode(code); },
        [&engine] { engine.cancelLogin(); });
  };
  view.verificationEnded = [&dialog] { dialog.end(); };
  window.setLoginView(&view);
  // The dialog goes before the view the events reach it through.
  struct Unset {
    TerminalEvents& window;
    ~Unset() { window.setLoginView(nullptr); }
  } unset{window};
  LoginRequest request{number, password};
  WipeText(&password);
  const LoginResult result = window.runLogin([&engine, &request] { engine.login(request); });
  WipeText(&request.password);
  if (result.ok()) {
    if (window.verbosity() != Verbosity::kQuiet)
      PrintText(stderr, "%s\n", LocalToUtf8(LocalText("已登录")).c_str());
    return true;
  }
  if (result.outcome == LoginOutcome::kCancelled) {
    ReportProblem("login cancelled for " + LocalToUtf8(number), "no verification code was entered");
  } else {
    ReportProblem("login failed for " + LocalToUtf8(number), result.problem);
  }
  return false;
}

}  // namespace qz
