// --login on the command line: password and code from the terminal.
#pragma once

#include "cli/terminal_events.h"

namespace qz {

class Engine;

/// Logs engine in as number: the password from QZALBUM_PASSWORD or the
/// terminal (no echo), the verification image to a file whose path is
/// printed, the code from the terminal. Prints "已登录",
/// or why the login failed or was cancelled, on stderr. False unless the
/// login succeeded.
bool LoginFromTerminal(Engine& engine, TerminalEvents& window, const std::string& number);

}  // namespace qz
