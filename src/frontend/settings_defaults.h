// Defaults of command-line options from the settings file qzalbum.conf.
#pragma once

#include <string>

#include "frontend/option_parser.h"

namespace qz {

/// Reads the settings file at path and gives each option the chosen
/// subcommand takes, and the command line left out, the file's value. Keys
/// are the long names of the settable options present in grammar (out,
/// threads, names, api, proxy, cookies). Every value is checked as the
/// command line checks it, whichever subcommand runs. False with *err
/// ("path:line: ...") on a malformed file or a refused value.
bool ApplySettingsFile(const CommandLineSpec& grammar, const std::string& path,
                       ParsedCommandLine* parsed, std::string* err);

}  // namespace qz
