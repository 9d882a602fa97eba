// The window's own program: the qzalbum command starts it when it has no
// subcommand, so the command line never loads the Qt libraries.
#pragma once

namespace qz {

/// Where the window program lives, relative to the folder of the qzalbum
/// command (the same in the build tree and in the installed package).
inline constexpr const char* kWindowProgramFromCommand = "../libexec/qzalbum/qzalbum-window";

/// The environment variable through which the command tells the window
/// program its own path (the window's default save folder is the folder of
/// the command the user ran).
inline constexpr const char* kCommandPathVariable = "QZALBUM_COMMAND_PATH";

/// Replaces this process with the window program, passing argv on. Returns
/// only on failure, with the exit status after the message.
int StartWindowProgram(char** argv);

}  // namespace qz
