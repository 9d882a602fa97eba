#include "login/qt/install_captcha_dialog.h"

namespace qz {
void InstallQtCaptchaDialog() {}
}  // namespace qz
