// The login service over the front-end seam: its request read from the main
// window's edits, its texts shown in the window's status bar and boxes.
#pragma once

#include "login/login_service.h"
#include "ui/front_end.h"

namespace qz {

/// Edits 1004 (QQ number) and 1005 (password), as they read now.
LoginRequest LoginRequestFrom(MainWindowOps& window);

/// Status parts and message boxes of window; it must outlive the service.
LoginReports LoginReportsTo(MainWindowOps& window);

}  // namespace qz
