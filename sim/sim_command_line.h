// The options of qzalbum-sim: one table for its parser, its --help, its
// manual page and its completion.
#pragma once

#include "frontend/option_parser.h"

namespace qz {

/// The command line of qzalbum-sim.
const CommandLineSpec& SimCommandLine();

}  // namespace qz
