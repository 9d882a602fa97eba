// The headless front end: qzalbum albums / download.
#pragma once

namespace qz {

/// True when argv names a subcommand of the headless front end.
bool IsCliInvocation(int argc, char** argv);
/// Runs the subcommand; returns the process exit code.
int RunCli(int argc, char** argv);

}  // namespace qz
