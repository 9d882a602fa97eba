// The desktop program: the main window over the core.
#pragma once

namespace qz {

/// Starts the Qt application and the main window; returns the exit status.
/// program is argv[0]. The connection settings are applied before.
int RunWindow(const char* program);

}  // namespace qz
