// --login on the command line: password and code from the terminal.
#pragma once

#include "cli/headless_front_end.h"

namespace qz {

/// Logs in with the number already in edit 1004: the password from
/// QZALBUM_PASSWORD or the terminal (no echo), the verification image to a
/// file whose path is printed, the code from the terminal. Prints "已登录" or
/// "失败" on stderr. False when the password could not be read.
bool LoginFromTerminal(HeadlessWindow& window);

}  // namespace qz
