// Installs the Qt verification dialog; it lives until the program ends.
#include "login/qt/install_captcha_dialog.h"

#include "login/qt/qt_captcha_dialog_ops.h"

namespace qz {

void InstallQtCaptchaDialog() {
  // Never destroyed: login threads may still read the code at exit.
  static QtCaptchaDialogOps* dialog = new QtCaptchaDialogOps();
  InstallCaptchaDialog(dialog);
}

}  // namespace qz
