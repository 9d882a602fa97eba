// The one option parser of qzalbum: what each command line parses to, and
// which ones are usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/option_table.h"

namespace qz {
namespace {

struct ParseCase {
  const char* name;
  std::vector<std::string> args;  // after the program name
  int subcommand;                 // -1: a usage error
  std::string option;             // an option whose last value is checked
  std::string value;              // its value, or a fragment of the error
};

bool Parse(const std::vector<std::string>& args, ParsedCommandLine* parsed, std::string* err) {
  std::vector<const char*> argv = {"qzalbum"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(QzalbumCommandLine(), int(argv.size()), argv.data(), parsed, err);
}

TEST(OptionParser, CommandLines) {
  const ParseCase cases[] = {
      {"no arguments open the window", {}, kWindowCommand, "service", ""},
      {"separate value",
       {"--service", "127.0.0.1:8080"},
       kWindowCommand,
       "service",
       "127.0.0.1:8080"},
      {"joined value", {"--service=localhost"}, kWindowCommand, "service", "localhost"},
      {"last wins", {"--service=a", "--service", "b:1"}, kWindowCommand, "service", "b:1"},
      {"option before the subcommand",
       {"--service", "h", "albums", "10001"},
       kAlbumsCommand,
       "service",
       "h"},
      {"option after the operand",
       {"download", "10001", "--threads", "4", "--all"},
       kDownloadCommand,
       "threads",
       "4"},
      {"short flag", {"albums", "-q", "10001"}, kAlbumsCommand, "quiet", ""},
      {"choice", {"download", "1", "--names=random"}, kDownloadCommand, "names", "random"},
      {"double dash ends options", {"albums", "--", "-5"}, kAlbumsCommand, "", ""},
      {"missing value", {"--service"}, -1, "", "--service needs a value (HOST[:PORT])"},
      {"other flag", {"--services=x"}, -1, "", "unknown option --services"},
      {"unknown subcommand", {"downlaod", "10001"}, -1, "", "unknown subcommand 'downlaod'"},
      {"unknown short option", {"albums", "-x"}, -1, "", "unknown option -x"},
      {"option of another subcommand",
       {"albums", "1", "--all"},
       -1,
       "",
       "--all is not an option of albums"},
      {"headless option without subcommand",
       {"--login", "4"},
       -1,
       "",
       "--login needs a subcommand"},
      {"value outside choices",
       {"download", "1", "--names", "odd"},
       -1,
       "",
       "--names is one of title|random, not 'odd'"},
      {"flag given a value", {"download", "1", "--all=yes"}, -1, "", "--all takes no value"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedCommandLine parsed;
    std::string err;
    const bool ok = Parse(c.args, &parsed, &err);
    if (c.subcommand < 0) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(err, c.value);
      continue;
    }
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(parsed.subcommand, c.subcommand);
    if (!c.option.empty()) {
      EXPECT_EQ(parsed.value(c.option), c.value);
    }
  }
}

TEST(OptionParser, OperandsAndRepeatedValuesKeepTheirOrder) {
  ParsedCommandLine parsed;
  std::string err;
  ASSERT_TRUE(Parse({"download", "--album", "b", "10001", "--album=a", "--", "--x"}, &parsed, &err))
      << err;
  EXPECT_EQ(parsed.operands, (std::vector<std::string>{"10001", "--x"}));
  EXPECT_EQ(parsed.all("album"), (std::vector<std::string>{"b", "a"}));
}

// Short options bundled in one argument, as getopt reads them: flags one
// after another, and an option with a value ends the bundle with it.
TEST(OptionParser, BundledShortOptions) {
  constexpr SubcommandSpec kRows[] = {{"", "", "", ""}};
  constexpr OptionSpec kShort[] = {
      {"quiet", 'q', nullptr, nullptr, "", 1},
      {"verbose", 'v', nullptr, nullptr, "", 1},
      {"threads", 't', "N", nullptr, "", 1},
  };
  const CommandLineSpec grammar = {"prog", kRows, kShort};
  const struct {
    std::vector<const char*> args;
    std::string flags;    // the flags found, each once per use, in table order
    std::string threads;  // the value of -t; "!" then the error when refused
  } cases[] = {
      {{"-qv"}, "qv", ""},
      {{"-vq", "-q"}, "qqv", ""},
      {{"-t8"}, "", "8"},
      {{"-qt8"}, "q", "8"},
      {{"-qt", "8"}, "q", "8"},
      {{"-t", "-q"}, "", "-q"},  // a value may start with a dash
      {{"-tqv"}, "", "qv"},      // after an option with a value, the rest is its value
      {{"-qx"}, "", "!unknown option -x (in -qx)"},
      {{"-x"}, "", "!unknown option -x"},
      {{"-vt"}, "", "!-t needs a value (N)"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"prog"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(std::string(c.args[0]));
    ParsedCommandLine parsed;
    std::string err;
    const bool ok = ParseCommandLine(grammar, int(argv.size()), argv.data(), &parsed, &err);
    if (c.threads.rfind("!", 0) == 0) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(err, c.threads.substr(1));
      continue;
    }
    ASSERT_TRUE(ok) << err;
    const std::string flags = std::string(parsed.all("quiet").size(), 'q') +
                              std::string(parsed.all("verbose").size(), 'v');
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(parsed.value("threads"), c.threads);
    EXPECT_TRUE(parsed.operands.empty());
  }
}

TEST(OptionParser, HelpListsExactlyTheOptionsOfItsSubcommand) {
  const CommandLineSpec& grammar = QzalbumCommandLine();
  for (size_t row = 0; row < grammar.subcommands.size(); ++row) {
    const std::string help = HelpText(grammar, int(row));
    SCOPED_TRACE(help);
    EXPECT_EQ(help.rfind("usage: qzalbum", 0), 0u);
    const size_t start = help.find("\nOptions:\n");
    ASSERT_NE(start, std::string::npos);
    const std::string list = help.substr(start, help.find("\nRun ", start) - start);
    for (const OptionSpec& option : grammar.options) {
      const bool listed = list.find(std::string("--") + option.longName + " ") != std::string::npos;
      EXPECT_EQ(listed, (option.commands & (1u << row)) != 0) << option.longName;
    }
  }
  // The overview names every subcommand.
  const std::string overview = HelpText(grammar, 0);
  for (const SubcommandSpec& sub : grammar.subcommands)
    EXPECT_NE(overview.find(std::string("  ") + sub.name), std::string::npos) << sub.name;
}

}  // namespace
}  // namespace qz
