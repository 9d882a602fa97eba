#include "cli/cli_login.h"

#include <cstdio>

#include "cli/headless_captcha.h"
#include "login/login_controller.h"
#include "text/code_page.h"

namespace qz {

bool LoginFromTerminal(HeadlessWindow& window) {
  std::string password = ReadPassword();
  if (password.empty()) {
    std::fprintf(stderr, "qzalbum: no password (set QZALBUM_PASSWORD or use a terminal)\n");
    return false;
  }
  window.setEditText(kPasswordEdit, password);
  password.assign(password.size(), '\0');
  static HeadlessCaptchaDialog dialog;
  InstallCaptchaDialog(&dialog);
  bool ok = RunHeadlessLogin();
  window.setEditText(kPasswordEdit, std::string());
  std::fprintf(stderr, "%s\n", LocalToUtf8(window.status(kStatusLogin)).c_str());
  (void)ok;
  return true;
}

}  // namespace qz
