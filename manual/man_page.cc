// Roff for man(7): .TH, .SH, .TP and font escapes only.
#include "manual/man_page.h"

#include <cctype>

namespace qz {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Bold(const std::string& s) { return "\\fB" + RoffEscape(s) + "\\fR"; }
std::string Italic(const std::string& s) { return "\\fI" + RoffEscape(s) + "\\fR"; }

/// Subcommand names that take option, for the OPTIONS entries.
std::string TakenBy(const CommandLineSpec& grammar, const OptionSpec& option) {
  if (grammar.subcommands.size() < 2) return "";
  std::string names;
  for (size_t i = 0; i < grammar.subcommands.size(); ++i) {
    if ((option.commands & (1u << i)) == 0) continue;
    const char* name = grammar.subcommands[i].name;
    names += (names.empty() ? "" : ", ") + std::string(*name == '\0' ? "the window" : name);
  }
  return "(" + names + ")";
}

std::string Synopsis(const CommandLineSpec& grammar) {
  std::string text = ".SH SYNOPSIS\n";
  for (size_t i = 0; i < grammar.subcommands.size(); ++i) {
    const SubcommandSpec& row = grammar.subcommands[i];
    if (i > 0) text += ".br\n";
    text += Bold(grammar.program);
    if (*row.name != '\0') text += " " + Bold(row.name);
    if (*row.operands != '\0') text += " " + Italic(row.operands);
    text += " [" + Italic("OPTION") + "...]\n";
  }
  return text;
}

std::string Commands(const CommandLineSpec& grammar) {
  if (grammar.subcommands.size() < 2) return "";
  std::string text = ".SH COMMANDS\n";
  for (const SubcommandSpec& row : grammar.subcommands) {
    text += ".TP\n";
    text += *row.name == '\0' ? "(no command)" : Bold(row.name);
    if (*row.operands != '\0') text += " " + Italic(row.operands);
    text += "\n" + RoffEscape(row.summary) + ".\n";
    if (*row.details != '\0') text += RoffEscape(row.details);
  }
  return text;
}

std::string Options(const CommandLineSpec& grammar) {
  std::string text = ".SH OPTIONS\n";
  for (const OptionSpec& option : grammar.options) {
    text += ".TP\n";
    if (option.shortName != 0) text += Bold(std::string("-") + option.shortName) + ", ";
    text += Bold(std::string("--") + option.longName);
    if (option.valueName != nullptr) text += " " + Italic(option.valueName);
    text += "\n" + RoffEscape(option.help);
    const std::string taken = TakenBy(grammar, option);
    if (!taken.empty()) text += " " + RoffEscape(taken);
    text += "\n";
  }
  return text;
}

}  // namespace

std::string RoffEscape(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

std::string ManPage(const CommandLineSpec& grammar, const ManPageText& text) {
  const SubcommandSpec& first = grammar.subcommands[0];
  std::string page = ".TH " + Upper(RoffEscape(grammar.program)) + " 1 \"\" \"" +
                     RoffEscape(text.version) + "\" \"User Commands\"\n";
  page += ".SH NAME\n" + RoffEscape(grammar.program) + " \\- " + RoffEscape(text.summary) + "\n";
  page += Synopsis(grammar);
  page += ".SH DESCRIPTION\n";
  if (grammar.subcommands.size() < 2) {
    page += RoffEscape(std::string(first.summary)) + ".\n.PP\n" + RoffEscape(first.details);
  } else {
    page += "Without a command " + RoffEscape(grammar.program) + " will " +
            RoffEscape(first.summary) + "; with one it works without a window.\n";
  }
  page += Commands(grammar);
  page += Options(grammar);
  return page + text.sections;
}

}  // namespace qz
