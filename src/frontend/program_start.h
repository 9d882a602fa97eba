// What every front end of qzalbum does between parsing its command line and
// opening the window or running a subcommand.
#pragma once

#include "engine/engine.h"
#include "frontend/option_parser.h"

namespace qz {

/// Answers --help and --version, applies the settings file beneath the
/// options, refuses stray operands of the window and a thread count out of
/// bounds, and fills *options with the connections, the dialect and the
/// cookies asked for. Returns -1 to go on, or the exit status after
/// printing what ended the program.
int PrepareStart(const CommandLineSpec& grammar, const char* version, ParsedCommandLine* parsed,
                 EngineOptions* options);

/// After the engine is made: -1 to go on, or kExitFailed after the message
/// when the --cookies login failed.
int CheckStartLogin(const Engine& engine, const ParsedCommandLine& parsed);

}  // namespace qz
