// A command line described by tables: subcommands and options, from which the
// parser and the --help texts are made. No Qt here: the window, the headless
// front end and qzalbum-sim share it.
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace qz {

/// One subcommand. Index i of the table is bit (1 << i) of
/// OptionSpec::commands; the first row is the command given no subcommand.
struct SubcommandSpec {
  const char* name;      ///< "" for the first row (no subcommand)
  const char* operands;  ///< synopsis after the name, e.g. "QQ (--all | --album ID ...)"
  const char* summary;   ///< one line for the overview
  const char* details;   ///< more lines for its own --help; may be ""
};

/// One option. A flag has no valueName; an option with a value takes it as
/// the next argument or after '=' ("--out DIR", "--out=DIR").
struct OptionSpec {
  const char* longName;   ///< without the dashes: "threads"
  char shortName;         ///< 'v' for -v; 0 when none
  const char* valueName;  ///< "N", "DIR"; nullptr for a flag
  const char* choices;    ///< "title|random" when only those values are valid; nullptr otherwise
  const char* help;       ///< one line
  unsigned commands;      ///< bit i: subcommand row i takes it
};

/// A whole command line: program name, its subcommands and options.
struct CommandLineSpec {
  const char* program;
  std::span<const SubcommandSpec> subcommands;  ///< at least one row
  std::span<const OptionSpec> options;
};

/// What the parser found.
struct ParsedCommandLine {
  int subcommand = 0;                 ///< row in the subcommand table
  std::vector<std::string> operands;  ///< non-option arguments after the subcommand
  /// Values by long name, in order given; a flag holds one empty value per use.
  std::map<std::string, std::vector<std::string>> values;
  /// The names of values that came from the settings file, not the command line.
  std::set<std::string> fromSettings;

  bool has(const std::string& name) const { return values.count(name) != 0; }
  /// The last value given for name; empty when absent.
  std::string value(const std::string& name) const;
  /// Every value given for name, in order.
  std::vector<std::string> all(const std::string& name) const;
};

/// Parses argv[1..argc). Options may come before or after the subcommand;
/// "--" ends the options. Short options bundle: "-qv" is "-q -v", and one
/// with a value takes the rest of its argument ("-t8") or the next one. The first non-option
/// argument names the subcommand when the table has more than one row; later ones are operands.
/// False with *err (one line, no program name) on an unknown subcommand or option, an option the
/// subcommand does not take, a missing value or a value outside its choices.
bool ParseCommandLine(const CommandLineSpec& grammar, int argc, const char* const* argv,
                      ParsedCommandLine* parsed, std::string* err);

/// The --help text of one subcommand row (row 0 also lists the others).
std::string HelpText(const CommandLineSpec& grammar, int subcommand);

/// "usage: ..." lines of one subcommand row, for usage errors.
std::string UsageText(const CommandLineSpec& grammar, int subcommand);

}  // namespace qz
