// A manual page in roff, made from a command-line table, so that the page
// and --help cannot drift apart.
#pragma once

#include <string>

#include "frontend/option_parser.h"

namespace qz {

/// What the table does not hold: the page's headline and version, and the
/// sections after OPTIONS (roff, as written).
struct ManPageText {
  std::string summary;  ///< after "NAME \-"
  std::string version;  ///< "qzalbum 2.0.0"
  std::string sections;
};

/// The whole page, section 1: NAME, SYNOPSIS, DESCRIPTION, COMMANDS (when
/// there are subcommands), OPTIONS, then text.sections.
std::string ManPage(const CommandLineSpec& grammar, const ManPageText& text);

/// Text escaped for roff: backslashes, dashes, and leading dots or quotes.
std::string RoffEscape(const std::string& text);

}  // namespace qz
