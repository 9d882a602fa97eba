// A bash completion script made from a command-line table: subcommands,
// the options each takes, the values of options with choices, folders for
// DIR and files for FILE values.
#pragma once

#include <string>

#include "frontend/option_parser.h"

namespace qz {

/// The script, for bash-completion's completions folder.
std::string BashCompletion(const CommandLineSpec& grammar);

}  // namespace qz
