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
  CommandResult r = RunCommand(argv);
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

TEST(Manual, PagesRenderWithoutWarnings) {
  for (const char* name : {"qzalbum.1", "qzalbum-sim.1"}) {
    CommandResult r =
        RunCommand({"/bin/sh", "-c", "man --warnings -l \"$0\" >/dev/null", ManualPath(name)},
                   {"MANWIDTH=80", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << name;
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
