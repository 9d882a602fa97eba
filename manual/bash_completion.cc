// The script relies on bash-completion's _init_completion and _filedir.
#include "manual/bash_completion.h"

namespace qz {
namespace {

std::string FunctionName(const std::string& program) {
  std::string name = "_";
  for (char c : program) name += c == '-' ? '_' : c;
  return name;
}

std::string Spaced(const std::string& choices) {
  std::string out = choices;
  for (char& c : out) {
    if (c == '|') c = ' ';
  }
  return out;
}

/// "--all --album ..." for subcommand row.
std::string OptionWords(const CommandLineSpec& grammar, size_t row) {
  std::string words;
  for (const OptionSpec& option : grammar.options) {
    if ((option.commands & (1u << row)) == 0) continue;
    if (!words.empty()) words += ' ';
    words += std::string("--") + option.longName;
    if (option.shortName != 0) words += std::string(" -") + option.shortName;
  }
  return words;
}

/// The case arms on the previous word: how the value of each option is completed.
std::string ValueArms(const CommandLineSpec& grammar) {
  std::string arms;
  for (const OptionSpec& option : grammar.options) {
    if (option.valueName == nullptr) continue;
    const std::string value = option.valueName;
    std::string action = "return";
    if (option.choices != nullptr) {
      action = "COMPREPLY=($(compgen -W '" + Spaced(option.choices) + "' -- \"$cur\")); return";
    } else if (value == "DIR") {
      action = "_filedir -d; return";
    } else if (value == "FILE") {
      action = "_filedir; return";
    }
    arms += "    --" + std::string(option.longName) + ") " + action + " ;;\n";
  }
  return arms;
}

}  // namespace

std::string BashCompletion(const CommandLineSpec& grammar) {
  const std::string function = FunctionName(grammar.program);
  std::string subcommands;
  for (size_t i = 1; i < grammar.subcommands.size(); ++i)
    subcommands += (subcommands.empty() ? "" : " ") + std::string(grammar.subcommands[i].name);

  std::string script =
      "# bash completion for " + std::string(grammar.program) + ", made from its option table.\n" +
      function + "() {\n" + "  local cur prev words cword split\n" +
      "  _init_completion -s || return\n" + "  case $prev in\n" + ValueArms(grammar) + "  esac\n" +
      "  $split && return\n" + "  local command=0 i\n";
  if (!subcommands.empty()) {
    script += "  for ((i = 1; i < cword; i++)); do\n    case ${words[i]} in\n";
    for (size_t i = 1; i < grammar.subcommands.size(); ++i)
      script += "      " + std::string(grammar.subcommands[i].name) +
                ") command=" + std::to_string(i) + "; break ;;\n";
    script += "    esac\n  done\n";
  }
  script += "  local options\n  case $command in\n";
  for (size_t i = 0; i < grammar.subcommands.size(); ++i)
    script += "    " + std::to_string(i) + ") options='" + OptionWords(grammar, i) + "' ;;\n";
  script += "  esac\n";
  script += "  if [[ $cur == -* || $command != 0 || -z '" + subcommands + "' ]]; then\n";
  script += "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n";
  script += "    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n";
  script += "  else\n    COMPREPLY=($(compgen -W '" + subcommands + "' -- \"$cur\"))\n  fi\n";
  script += "} &&\n  complete -F " + function + " " + grammar.program + "\n";
  return script;
}

}  // namespace qz
