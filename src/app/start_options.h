// The window's fields as the command line and the settings file set them at
// start: save folder, thread count and file naming.
#pragma once

#include "frontend/option_parser.h"

namespace qz {

class MainWindow;

/// Puts --out, --threads and --names, where given, into the window's fields
/// (and --no-metadata into its downloads);
/// the others keep the window's own defaults. The values were checked by the
/// command-line parser and ReadThreadCount.
void ApplyStartOptions(const ParsedCommandLine& parsed, MainWindow* window);

}  // namespace qz
