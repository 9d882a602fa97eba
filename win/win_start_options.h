// The Windows window's fields as the command line and the settings file set
// them at start: save folder, thread count and file naming, as the Linux
// window takes them.
#pragma once

#include "frontend/option_parser.h"

namespace qz {

class WinWindow;

/// Puts --out, --threads and --names, where given, into the window's fields;
/// the others keep the window's own defaults. The values (UTF-8) were checked
/// by the command-line parser and ReadThreadCount.
void ApplyStartOptions(const ParsedCommandLine& parsed, WinWindow* window);

}  // namespace qz
