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
std::string TakenBy(const CommandLineSpec& spec, const OptionSpec& option) {
  if (spec.subcommands.size() < 2) return "";
  std::string names;
  for (size_t i = 0; i < spec.subcommands.size(); ++i) {
    if ((option.commands & (1u << i)) == 0) continue;
    const char* name = spec.subcommands[i].name;
    names += (names.empty() ? "" : ", ") + std::string(*name == '\0' ? "the window" : name);
  }
  return "(" + names + ")";
}

std::string Synopsis(const CommandLineSpec& spec) {
  std::string text = ".SH SYNOPSIS\n";
  for (size_t i = 0; i < spec.subcommands.size(); ++i) {
    const SubcommandSpec& row = spec.subcommands[i];
    if (i > 0) text += ".br\n";
    text += Bold(spec.program);
    if (*row.name != '\0') text += " " + Bold(row.name);
    if (*row.operands != '\0') text += " " + Italic(row.operands);
    text += " [" + Italic("OPTION") + "...]\n";
  }
  return text;
}

std::string Commands(const CommandLineSpec& spec) {
  if (spec.subcommands.size() < 2) return "";
  std::string text = ".SH COMMANDS\n";
  for (const SubcommandSpec& row : spec.subcommands) {
    text += ".TP\n";
    text += *row.name == '\0' ? "(no command)" : Bold(row.name);
    if (*row.operands != '\0') text += " " + Italic(row.operands);
    text += "\n" + RoffEscape(row.summary) + ".\n";
    if (*row.details != '\0') text += RoffEscape(row.details);
  }
  return text;
}

std::string Options(const CommandLineSpec& spec) {
  std::string text = ".SH OPTIONS\n";
  for (const OptionSpec& option : spec.options) {
    text += ".TP\n";
    if (option.shortName != 0) text += Bold(std::string("-") + option.shortName) + ", ";
    text += Bold(std::string("--") + option.longName);
    if (option.valueName != nullptr) text += " " + Italic(option.valueName);
    text += "\n" + RoffEscape(option.help);
    const std::string taken = TakenBy(spec, option);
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

std::string ManPage(const CommandLineSpec& spec, const ManPageText& text) {
  const SubcommandSpec& first = spec.subcommands[0];
  std::string page = ".TH " + Upper(RoffEscape(spec.program)) + " 1 \"\" \"" +
                     RoffEscape(text.version) + "\" \"User Commands\"\n";
  page += ".SH NAME\n" + RoffEscape(spec.program) + " \\- " + RoffEscape(text.summary) + "\n";
  page += Synopsis(spec);
  page += ".SH DESCRIPTION\n";
  if (spec.subcommands.size() < 2) {
    page += RoffEscape(std::string(first.summary)) + ".\n.PP\n" + RoffEscape(first.details);
  } else {
    page += "Without a command " + RoffEscape(spec.program) + " will " + RoffEscape(first.summary) +
            "; with one it works without a window.\n";
  }
  page += Commands(spec);
  page += Options(spec);
  return page + text.sections;
}

}  // namespace qz
