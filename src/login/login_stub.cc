#include "login/login_controller.h"
namespace qz {
void LoginCommand() {}
void CaptchaConfirm() {}
void InstallCaptchaDialog(CaptchaDialogOps*) {}
}
