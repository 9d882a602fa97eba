// Every option and subcommand of both programs' tables is in their --help and
// in their manual page; bash completes subcommands, options and values.
#include <gtest/gtest.h>

#include "frontend/option_table.h"
#include "sim/sim_command_line.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BinaryPath;
using testing::CommandResult;
using testing::ReadFile;
using testing::RunCommand;

std::string ManualPath(const std::string& name) { return BinaryPath("../manual/" + name); }

/// roff writes every dash as \-.
std::string InRoff(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

std::string HelpOf(const CommandLineSpec& grammar, size_t row) {
  std::vector<std::string> argv = {BinaryPath(grammar.program)};
  if (*grammar.subcommands[row].name != '\0') argv.push_back(grammar.subcommands[row].name);
  argv.push_back("--help");
  CommandResult r = RunCommand(argv, {"QZALBUM_API="});  // the default dialect's help
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

void ExpectEveryOptionInHelpAndPage(const CommandLineSpec& grammar) {
  const std::string page = ReadFile(ManualPath(std::string(grammar.program) + ".1"));
  ASSERT_FALSE(page.empty());
  std::vector<std::string> helps;
  for (size_t row = 0; row < grammar.subcommands.size(); ++row) {
    helps.push_back(HelpOf(grammar, row));
    const std::string name = grammar.subcommands[row].name;
    if (!name.empty()) {
      EXPECT_NE(helps[0].find(name), std::string::npos) << name;
      EXPECT_NE(page.find("\\fB" + name + "\\fR"), std::string::npos) << name;
    }
  }
  for (const OptionSpec& option : grammar.options) {
    const std::string dashed = std::string("--") + option.longName;
    EXPECT_NE(page.find("\\fB" + InRoff(dashed) + "\\fR"), std::string::npos)
        << grammar.program << " page lacks " << dashed;
    if (option.choices != nullptr) {
      EXPECT_NE(page.find(InRoff(option.choices)), std::string::npos) << option.choices;
    }
    for (size_t row = 0; row < grammar.subcommands.size(); ++row) {
      if ((option.commands & (1u << row)) == 0) continue;
      EXPECT_NE(helps[row].find(dashed), std::string::npos)
          << grammar.program << " " << grammar.subcommands[row].name << " --help lacks " << dashed;
      EXPECT_NE(helps[row].find(option.help), std::string::npos) << option.help;
    }
  }
}

TEST(Manual, QzalbumPageAndHelpListEveryOption) {
  ExpectEveryOptionInHelpAndPage(QzalbumCommandLine());
}

TEST(Manual, SimPageAndHelpListEveryOption) { ExpectEveryOptionInHelpAndPage(SimCommandLine()); }

// Both renderers, groff itself with every warning on (without the
// preprocessor man adds), and man; neither may warn. No input line of a
// page starts with a space: roff would break the filled text there, as it
// did with help lines pasted with their terminal indent.
TEST(Manual, PagesRenderWithoutWarnings) {
  for (const char* name : {"qzalbum.1", "qzalbum-sim.1"}) {
    SCOPED_TRACE(name);
    const char* renderers[] = {"groff -ww -man -Tutf8 -z \"$0\"",
                               "man --warnings -l \"$0\" >/dev/null"};
    for (const char* renderer : renderers) {
      CommandResult r = RunCommand({"/bin/sh", "-c", renderer, ManualPath(name)},
                                   {"MANWIDTH=80", "LC_ALL=C.UTF-8"});
      EXPECT_EQ(r.exitCode, 0) << renderer << r.err;
      EXPECT_EQ(r.err, "") << renderer;
    }
    const std::string page = ReadFile(ManualPath(name));
    EXPECT_EQ(page.find("\n "), std::string::npos) << page.substr(page.find("\n "), 80);
  }
}

/// The page as man shows it, each run of spaces and line breaks one space
/// (a paragraph on one line: wide enough that no word is hyphenated).
std::string Rendered(const std::string& name) {
  CommandResult r = RunCommand({"/bin/sh", "-c", "man -l \"$0\"", ManualPath(name)},
                               {"MANWIDTH=1000", "LC_ALL=C.UTF-8"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string text;
  for (char c : r.out) {
    const bool space = c == ' ' || c == '\n';
    if (!space || (!text.empty() && text.back() != ' ')) text += space ? ' ' : c;
  }
  return text;
}

// What a user reads in qzalbum(1) besides the options: the ways to log in,
// the archive and the resume, the dry run, the settings file, the exit
// statuses and every album type the list can show.
TEST(Manual, QzalbumPageTellsWhatTheOptionsDoNot) {
  const std::string page = Rendered("qzalbum.1");
  const char* topics[] = {
      "LOGIN",
      "QR code",
      "three minutes",
      "Ctrl-C (SIGINT) or SIGTERM",
      "--cookies FILE logs in",
      "cookies.txt",
      "QZALBUM_PASSWORD",
      "ARCHIVE AND RESUME",
      "DIR/QQ/.qzalbum.db",
      "resumes",
      "--dry-run",
      "SETTINGS FILE",
      "qzalbum.conf",
      "EXIT STATUS",
      "130, 143",
      "公开",
      "加密",
      "好友",
      "仅自己",
      "回答问题",
      "指定好友",
      "部分好友不可见",
      "下载失败清单.txt",
  };
  for (const char* topic : topics) EXPECT_NE(page.find(topic), std::string::npos) << topic;
}

// --version of both programs prints the version their pages carry.
TEST(Manual, BothProgramsPrintTheirVersion) {
  for (const std::string program : {"qzalbum", "qzalbum-sim"}) {
    SCOPED_TRACE(program);
    const std::string page = ReadFile(ManualPath(program + ".1"));
    const std::string marker = "\"" + InRoff(program) + " ";
    const size_t at = page.find(marker);
    ASSERT_NE(at, std::string::npos);
    const std::string version =
        page.substr(at + marker.size(), page.find('"', at + 1) - at - marker.size());
    CommandResult r = RunCommand({BinaryPath(program), "--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, program + " " + version + "\n");
  }
}

// --login says how it logs in for the dialect asked for: by QR code in
// today's (the default), by password in the classic one, from --api or
// QZALBUM_API.
TEST(Manual, LoginHelpFollowsTheDialect) {
  const struct {
    std::vector<std::string> args;
    std::string api;  // QZALBUM_API
    const char* way;
    const char* notWay;
  } cases[] = {
      {{"albums", "--help"}, "", "by a QR code", "QZALBUM_PASSWORD"},
      {{"download", "--help", "--api", "current"}, "classic", "by a QR code", "QZALBUM_PASSWORD"},
      {{"photos", "--help", "--api", "classic"}, "", "password from QZALBUM_PASSWORD", "QR code"},
      {{"albums", "--help"}, "classic", "password from QZALBUM_PASSWORD", "QR code"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {BinaryPath("qzalbum")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandResult r = RunCommand(argv, {"QZALBUM_API=" + c.api});
    SCOPED_TRACE(c.args[0] + " " + c.api);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const size_t at = r.out.find("--login QQ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(line.find(c.way), std::string::npos) << line;
    EXPECT_EQ(line.find(c.notWay), std::string::npos) << line;
  }
}

/// The words bash offers for the command line typed (the cursor at its end).
std::string Completions(const std::string& program, const std::string& line) {
  const std::string script =
      "source /usr/share/bash-completion/bash_completion\n"
      "source \"$1\"\n"
      "COMP_LINE=$2; COMP_POINT=${#COMP_LINE}\n"
      "read -ra COMP_WORDS <<< \"$COMP_LINE\"\n"
      "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      "_${3//-/_}\n"
      "(( ${#COMPREPLY[@]} )) && printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort | tr '\\n' ' "
      "'\n"
      "true\n";
  CommandResult r =
      RunCommand({"/bin/bash", "-c", script, "bash", ManualPath(program + ".bash"), line, program});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

TEST(Manual, BashCompletesSubcommandsOptionsAndValues) {
  testing::TempDir dir;
  ASSERT_EQ(RunCommand({"/bin/mkdir", dir.path() + "/saved", dir.path() + "/same"}).exitCode, 0);
  ASSERT_EQ(RunCommand({"/bin/touch", dir.path() + "/sa.txt"}).exitCode, 0);
  struct Case {
    std::string line, want;
  } cases[] = {
      {"qzalbum al", "albums "},
      {"qzalbum download --na", "--names "},
      {"qzalbum download --names ", "random title "},
      {"qzalbum download --names=r", "random "},
      {"qzalbum albums --th", ""},  // --threads is an option of download only
      {"qzalbum download 10001 --out " + dir.path() + "/sa",
       dir.path() + "/same " + dir.path() + "/saved "},
      {"qzalbum-sim --st", "--stats "},
  };
  for (const Case& c : cases) {
    const std::string program = c.line.substr(0, c.line.find(' '));
    EXPECT_EQ(Completions(program, c.line), c.want) << c.line;
  }
}

}  // namespace
}  // namespace qz
