// What every front end of qzalbum does between parsing its command line and
// opening the window or running a subcommand.
#pragma once

#include "frontend/option_parser.h"

namespace qz {

class WebSession;

/// Answers --help and --version, applies the settings file beneath the
/// options, refuses stray operands of the window and a thread count out of
/// bounds, and sets up web's connections and dialect. Returns -1 to go on,
/// or the exit status after printing what ended the program.
int PrepareStart(const CommandLineSpec& grammar, const char* version, ParsedCommandLine* parsed,
                 WebSession& web);

}  // namespace qz
