// Installs the Qt verification-code dialog as the login controller's dialog.
#pragma once

namespace qz {

/// Call on the window thread after QApplication exists.
void InstallQtCaptchaDialog();

}  // namespace qz
