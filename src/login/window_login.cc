// LoginRequestFrom and LoginReportsTo over MainWindowOps.
#include "login/window_login.h"

namespace qz {

LoginRequest LoginRequestFrom(MainWindowOps& window) {
  return LoginRequest{window.editText(kLoginNumberEdit), window.editText(kPasswordEdit)};
}

LoginReports LoginReportsTo(MainWindowOps& window) {
  LoginReports reports;
  reports.status = [&window](int part, const std::string& text) { window.setStatus(part, text); };
  reports.message = [&window](const std::string& text, const std::string& title) {
    window.showMessage(text, title);
  };
  return reports;
}

}  // namespace qz
