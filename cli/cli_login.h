// --login on the command line: password and code from the terminal.
#pragma once

#include "cli/headless_front_end.h"

namespace qz {

/// Logs in with the number already in edit 1004: the password from
/// QZALBUM_PASSWORD or the terminal (no echo), the verification image to a
/// file whose path is printed, the code from the terminal. Prints "已登录",
/// or why the login failed or was cancelled, on stderr. False unless the
/// login succeeded.
bool LoginFromTerminal(HeadlessWindow& window);

}  // namespace qz
