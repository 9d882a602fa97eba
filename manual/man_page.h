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

/// Help lines as roff text: a line indented under the one above continues
/// it (the indent is the terminal's hanging indent, which roff fills
/// itself); with paragraphs, each line that starts with an option ("--")
/// begins a paragraph of its own.
std::string HelpLinesRoff(const std::string& lines, bool paragraphs);

/// roff with every character beyond ASCII as its \[uXXXX] escape, so that
/// groff reads the page without a preprocessor, whatever its locale.
std::string AsciiRoff(const std::string& utf8);

}  // namespace qz
