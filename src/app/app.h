// The desktop program: the main window over the core.
#pragma once

namespace qz {

/// Starts the Qt application and the main window; returns the exit code.
int RunWindow(int argc, char** argv);

}  // namespace qz
