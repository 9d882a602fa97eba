// The desktop program: the main window over the core.
#pragma once

#include "frontend/option_parser.h"

namespace qz {

class Engine;

/// Starts the Qt application and the main window over engine; returns the exit status.
/// program is argv[0]. The connection settings are applied before; parsed
/// gives the fields' start values (command line over settings file).
int RunWindow(Engine& engine, const char* program, const ParsedCommandLine& parsed);

}  // namespace qz
