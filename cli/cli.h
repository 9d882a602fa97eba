// The headless front end: qzalbum albums / download.
#pragma once

#include "frontend/common_options.h"
#include "frontend/option_parser.h"

namespace qz {

class Engine;

/// Runs the subcommand parsed (albums or download) on engine; returns the
/// exit status.
int RunCli(Engine& engine, const ParsedCommandLine& parsed);

}  // namespace qz
