// What every front end of qzalbum does between parsing its command line and
// opening the window or running a subcommand.
#pragma once

#include "engine/engine.h"
#include "frontend/option_parser.h"

namespace qz {

/// Answers --help and --version, applies the settings file beneath the
/// options, refuses stray operands of the window and a thread count out of
/// bounds, and fills *options with the connections, the dialect and the
/// cookies asked for. True to go on; false, with *exitStatus, after printing
/// what ended the program.
bool PrepareStart(const CommandLineSpec& grammar, const char* version, ParsedCommandLine* parsed,
                  EngineOptions* options, int* exitStatus);

/// After the engine is made: false, with *exitStatus kExitFailed after the
/// message, when the --cookies login failed.
bool CheckStartLogin(const Engine& engine, const ParsedCommandLine& parsed, int* exitStatus);

}  // namespace qz
