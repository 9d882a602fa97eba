// Roff for man(7): .TH, .SH, .TP and font escapes only.
#include "manual/man_page.h"

#include <cctype>
#include <cstdio>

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
    if (*row.details != '\0') text += HelpLinesRoff(row.details, false);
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

/// The length of the UTF-8 sequence that starts with lead; 1 for a byte
/// that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

std::string HelpLinesRoff(const std::string& lines, bool paragraphs) {
  std::string joined;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    at = end + 1;
    const size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos) continue;
    if (text > 0 && !joined.empty()) {
      joined.back() = ' ';  // the line feed before it
      joined += line.substr(text);
    } else {
      if (paragraphs && !joined.empty() && line.compare(0, 2, "--") == 0) joined += ".PP\n";
      joined += line;
    }
    joined += '\n';
  }
  // The escape keeps the paragraph requests: they are whole lines of their own.
  std::string out;
  size_t from = 0;
  while (from < joined.size()) {
    size_t end = joined.find('\n', from) + 1;
    const std::string line = joined.substr(from, end - from);
    out += line == ".PP\n" ? line : RoffEscape(line);
    from = end;
  }
  return out;
}

std::string AsciiRoff(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = SequenceLength(lead);
    if (lead < 0x80 || length == 1 || i + length > utf8.size()) {
      out += lead < 0x80 ? utf8[i] : '?';
      ++i;
      continue;
    }
    unsigned code = lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\[u%04X]", code);
    out += escape;
    i += length;
  }
  return out;
}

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
    std::string summary = first.summary;
    if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(summary[0]));
    page += RoffEscape(summary) + ".\n.PP\n" + HelpLinesRoff(first.details, true);
  } else {
    page += "Without a command " + RoffEscape(grammar.program) + " will " +
            RoffEscape(first.summary) + "; with one it works without a window.\n";
  }
  page += Commands(grammar);
  page += Options(grammar);
  return AsciiRoff(page + text.sections);
}

}  // namespace qz
