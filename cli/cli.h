// The headless front end: qzalbum albums / download.
#pragma once

#include "frontend/common_options.h"
#include "frontend/option_parser.h"

namespace qz {

class Engine;

/// Runs the subcommand parsed (albums or download) on engine; returns the
/// exit status.
int RunCli(Engine& engine, const ParsedCommandLine& parsed);

/// The exit status once stdout is closed: status when all that was written
/// to it arrived; else kExitFailed after "qzalbum: cannot write the output:
/// REASON" on stderr, or quietly when the reader went away (a closed pipe).
int StatusAfterOutput(int status);

}  // namespace qz
