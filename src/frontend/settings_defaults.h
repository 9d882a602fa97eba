// Defaults of command-line options from the settings file qzalbum.conf.
#pragma once

#include <string>

#include "frontend/option_parser.h"

namespace qz {

/// Reads the settings file at path and gives each option the chosen
/// subcommand takes, and the command line left out, the file's value. Keys
/// are the long names of the settable options present in grammar (out,
/// threads, names, api, proxy, cookies), and "metadata = yes|no" for
/// --no-metadata (a flag takes no value); a leading "~" of out and cookies is
/// the home folder (ExpandHome). The names given are added to
/// parsed->fromSettings. Every value is checked as the command line checks
/// it, whichever subcommand runs. False with *err ("path:line: ...") on a
/// malformed file or a refused value, and ("path: cannot read: ...") on a
/// missing file when mustExist.
bool ApplySettingsFile(const CommandLineSpec& grammar, const std::string& path,
                       ParsedCommandLine* parsed, std::string* err, bool mustExist = false);

/// The settings file the command line chose, applied: none with
/// --no-settings, the file of --settings FILE (which must exist), else the
/// usual one (SettingsFilePath, none when missing). False with *err as
/// ApplySettingsFile, or for --settings with --no-settings.
bool ApplyChosenSettings(const CommandLineSpec& grammar, ParsedCommandLine* parsed,
                         std::string* err);

}  // namespace qz
