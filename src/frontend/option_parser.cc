// The table-driven command-line parser and its help texts.
#include "frontend/option_parser.h"

#include <cstring>

namespace qz {
namespace {

const OptionSpec* FindLong(const CommandLineSpec& grammar, const std::string& name) {
  for (const OptionSpec& option : grammar.options)
    if (name == option.longName) return &option;
  return nullptr;
}

const OptionSpec* FindShort(const CommandLineSpec& grammar, char name) {
  for (const OptionSpec& option : grammar.options)
    if (option.shortName != 0 && option.shortName == name) return &option;
  return nullptr;
}

int FindSubcommand(const CommandLineSpec& grammar, const std::string& name) {
  for (size_t i = 1; i < grammar.subcommands.size(); ++i)
    if (name == grammar.subcommands[i].name) return static_cast<int>(i);
  return -1;
}

bool IsChoice(const std::string& choices, const std::string& value) {
  size_t start = 0;
  while (true) {
    const size_t end = choices.find('|', start);
    if (choices.substr(start, end == std::string::npos ? end : end - start) == value) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

std::string Dashed(const OptionSpec& option) { return std::string("--") + option.longName; }

/// Stores one use of option; value is taken from inline or the next argument.
bool TakeOption(const OptionSpec& option, const char* shown, bool hasInline,
                const std::string& inlineValue, int argc, const char* const* argv, int* i,
                ParsedCommandLine* parsed, std::string* err) {
  std::vector<std::string>& values = parsed->values[option.longName];
  if (option.valueName == nullptr) {
    if (hasInline) {
      *err = std::string(shown) + " takes no value";
      return false;
    }
    values.emplace_back();
    return true;
  }
  std::string value = inlineValue;
  if (!hasInline) {
    if (*i + 1 >= argc) {
      *err = std::string(shown) + " needs a value (" + option.valueName + ")";
      return false;
    }
    value = argv[++*i];
  }
  if (option.choices != nullptr && !IsChoice(option.choices, value)) {
    *err = std::string(shown) + " is one of " + option.choices + ", not '" + value + "'";
    return false;
  }
  values.push_back(value);
  return true;
}

/// One argument of short options: flags bundled as in "-qv"; an option
/// with a value takes the rest of the argument ("-t8") or, when it ends
/// it, the next argument ("-t 8", "-qt 8").
bool TakeShortOptions(const CommandLineSpec& grammar, const std::string& arg, int argc,
                      const char* const* argv, int* i, ParsedCommandLine* parsed,
                      std::string* err) {
  for (size_t at = 1; at < arg.size(); ++at) {
    const OptionSpec* option = FindShort(grammar, arg[at]);
    const std::string shown = std::string("-") + arg[at];
    if (option == nullptr) {
      *err = "unknown option " + (arg.size() == 2 ? arg : shown + " (in " + arg + ")");
      return false;
    }
    const bool rest = option->valueName != nullptr && at + 1 < arg.size();
    if (!TakeOption(*option, shown.c_str(), rest, rest ? arg.substr(at + 1) : "", argc, argv, i,
                    parsed, err))
      return false;
    if (rest) return true;
  }
  return true;
}

/// Every option given must be one the chosen subcommand takes.
bool CheckApplies(const CommandLineSpec& grammar, const ParsedCommandLine& parsed,
                  std::string* err) {
  const unsigned bit = 1u << parsed.subcommand;
  for (const auto& [name, values] : parsed.values) {
    const OptionSpec* option = FindLong(grammar, name);
    if ((option->commands & bit) != 0) continue;
    const char* sub = grammar.subcommands[parsed.subcommand].name;
    *err = "--" + name +
           (*sub == '\0' ? std::string(" needs a subcommand")
                         : " is not an option of " + std::string(sub));
    return false;
  }
  return true;
}

std::string OptionColumn(const OptionSpec& option) {
  std::string column =
      option.shortName != 0 ? std::string("  -") + option.shortName + ", " : std::string("      ");
  column += Dashed(option);
  if (option.valueName != nullptr) column += std::string(" ") + option.valueName;
  return column;
}

std::string OptionLines(const CommandLineSpec& grammar, int subcommand) {
  constexpr size_t kColumn = 30;
  std::string text;
  for (const OptionSpec& option : grammar.options) {
    if ((option.commands & (1u << subcommand)) == 0) continue;
    std::string line = OptionColumn(option);
    if (line.size() + 2 > kColumn) {
      line += '\n';
      line.append(kColumn, ' ');
    } else {
      line.append(kColumn - line.size(), ' ');
    }
    text += line + option.help + "\n";
  }
  return text;
}

std::string SynopsisOf(const CommandLineSpec& grammar, int subcommand) {
  const SubcommandSpec& row = grammar.subcommands[subcommand];
  std::string line = grammar.program;
  if (*row.name != '\0') line += std::string(" ") + row.name;
  if (*row.operands != '\0') line += std::string(" ") + row.operands;
  return line + " [OPTION...]";
}

}  // namespace

std::string ParsedCommandLine::value(const std::string& name) const {
  auto it = values.find(name);
  return it == values.end() || it->second.empty() ? std::string() : it->second.back();
}

std::vector<std::string> ParsedCommandLine::all(const std::string& name) const {
  auto it = values.find(name);
  return it == values.end() ? std::vector<std::string>() : it->second;
}

bool ParseCommandLine(const CommandLineSpec& grammar, int argc, const char* const* argv,
                      ParsedCommandLine* parsed, std::string* err) {
  *parsed = ParsedCommandLine();
  const bool hasSubcommands = grammar.subcommands.size() > 1;
  bool chosen = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      const size_t eq = arg.find('=');
      const std::string name = arg.substr(2, eq == std::string::npos ? eq : eq - 2);
      const OptionSpec* option = FindLong(grammar, name);
      if (option == nullptr) {
        *err = "unknown option --" + name;
        return false;
      }
      const std::string shown = "--" + name;
      const std::string inlineValue = eq == std::string::npos ? "" : arg.substr(eq + 1);
      if (!TakeOption(*option, shown.c_str(), eq != std::string::npos, inlineValue, argc, argv, &i,
                      parsed, err))
        return false;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (!TakeShortOptions(grammar, arg, argc, argv, &i, parsed, err)) return false;
    } else if (hasSubcommands && !chosen) {
      parsed->subcommand = FindSubcommand(grammar, arg);
      if (parsed->subcommand < 0) {
        parsed->subcommand = 0;
        *err = "unknown subcommand '" + arg + "'";
        return false;
      }
      chosen = true;
    } else {
      parsed->operands.push_back(arg);
    }
  }
  return CheckApplies(grammar, *parsed, err);
}

std::string UsageText(const CommandLineSpec& grammar, int subcommand) {
  std::string text;
  if (subcommand != 0) return "usage: " + SynopsisOf(grammar, subcommand) + "\n";
  for (size_t i = 0; i < grammar.subcommands.size(); ++i)
    text += (i == 0 ? "usage: " : "       ") + SynopsisOf(grammar, static_cast<int>(i)) + "\n";
  return text;
}

std::string HelpText(const CommandLineSpec& grammar, int subcommand) {
  const SubcommandSpec& row = grammar.subcommands[subcommand];
  std::string text = UsageText(grammar, subcommand) + "\n";
  if (subcommand == 0 && grammar.subcommands.size() > 1) {
    for (const SubcommandSpec& other : grammar.subcommands) {
      std::string name = *other.name == '\0' ? std::string("(none)") : std::string(other.name);
      name.resize(12, ' ');
      text += "  " + name + other.summary + "\n";
    }
  } else {
    text += std::string(row.summary) + "\n";
  }
  if (*row.details != '\0') text += std::string(row.details);
  text += "\nOptions:\n" + OptionLines(grammar, subcommand);
  if (subcommand == 0 && grammar.subcommands.size() > 1)
    text += std::string("\nRun '") + grammar.program +
            " SUBCOMMAND --help' for the options of a subcommand.\n";
  return text;
}

}  // namespace qz
