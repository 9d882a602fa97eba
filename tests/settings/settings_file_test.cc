// The settings file reader: the accepted form, and a fault named by its line.
#include "frontend/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "frontend/option_table.h"
#include "frontend/settings_defaults.h"
#include "frontend/settings_text.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

const std::vector<std::string> kKnown = {"out", "threads", "names"};

TEST(SettingsFile, ReadsKeysValuesAndLinesSkippingCommentsAndBlanks) {
  std::vector<Setting> got;
  std::string err;
  ASSERT_TRUE(
      ParseSettings("# defaults\n\n  out = /home/u/照片 😀 \r\n; comment\nthreads=8\n"
                    "names =\n",
                    kKnown, &got, &err))
      << err;
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, "out");
  EXPECT_EQ(got[0].value, "/home/u/照片 😀");
  EXPECT_EQ(got[0].line, 3);
  EXPECT_EQ(got[1].value, "8");
  EXPECT_EQ(got[1].line, 5);
  EXPECT_EQ(got[2].value, "");
  EXPECT_EQ(got[2].line, 6);
}

TEST(SettingsFile, MalformedLinesAreNamedByNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"out = /tmp\nthreads 8\n", "line 2: expected key = value, found \"threads 8\""},
      {"\n\nthread = 8\n", "line 3: unknown key \"thread\" (known: out, threads, names)"},
      {"names = title\n# again\nnames = random\n", "line 3: \"names\" is already set on line 1"},
      {"= 8\n", "line 1: unknown key \"\" (known: out, threads, names)"},
      {"[qzalbum]\n", "line 1: expected key = value, found \"[qzalbum]\""},
  };
  for (const Case& c : cases) {
    std::vector<Setting> got;
    std::string err;
    EXPECT_FALSE(ParseSettings(c.text, kKnown, &got, &err)) << c.text;
    EXPECT_EQ(err, c.error) << c.text;
  }
}

// Values as editors and people write them: a byte order mark before the
// first key, quotes around a value (removed once, whatever is inside kept),
// a quote that opens and never closes refused with its line.
TEST(SettingsFile, ByteOrderMarkAndQuotes) {
  struct Case {
    const char* text;
    const char* value;  // of "out"; nullptr: refused
    const char* error;
  } cases[] = {
      {"\xEF\xBB\xBFthreads = 8\nout = /a\n", "/a", ""},
      {"out = \"/home/me/q q\"\n", "/home/me/q q", ""},
      {"out = '  /home/me/照片 '\n", "  /home/me/照片 ", ""},
      {"out = \"it's\"\n", "it's", ""},
      {"out = '\"'\n", "\"", ""},
      {"out = \"\"\n", "", ""},
      {"out = /a \"b\"\n", "/a \"b\"", ""},  // quotes inside a value are its own
      {"out = it's\n", "it's", ""},
      {"out = \"/home/me/q q\n", nullptr, "line 1: out: the quote \" is not closed at the end of the value"},
      {"threads = 2\nout = '/a\"\n", nullptr, "line 2: out: the quote ' is not closed at the end of the value"},
      {"out = \"\n", nullptr, "line 1: out: the quote \" is not closed at the end of the value"},
      // Only a mark at the very start is one; elsewhere it is part of the key.
      {"threads = 8\n\xEF\xBB\xBFout = /a\n", nullptr,
       "line 2: unknown key \"\xEF\xBB\xBFout\" (known: out, threads, names)"},
  };
  for (const Case& c : cases) {
    std::vector<Setting> got;
    std::string err;
    const bool ok = ParseSettings(c.text, kKnown, &got, &err);
    ASSERT_EQ(ok, c.value != nullptr) << c.text << err;
    if (!ok) {
      EXPECT_EQ(err, c.error) << c.text;
      continue;
    }
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().key, "out") << c.text;
    EXPECT_EQ(got.back().value, c.value) << c.text;
  }
}

TEST(SettingsFile, Utf8Check) {
  struct Case {
    const char* bytes;
    bool utf8;
  } cases[] = {
      {"out = /home/u/照片 😀\n", true},
      {"\xEF\xBF\xBD", true},                   // U+FFFD written as such
      {"out = C:\\\xD5\xD5\xC6\xAC\n", false},  // 照片 in code page 936
      {"\xC0\xAF", false},                      // an overlong "/"
      {"\xED\xA0\x80", false},                  // a surrogate
      {"\xE7\x85", false},                      // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
}

// The file the command line chooses and what it gives: the usual file, the
// one of --settings, none with --no-settings; "~" of the path values is the
// home folder; the command line beats the file; the values the file gave
// are told from those typed.
TEST(SettingsFile, ChosenFileAndItsValues) {
  testing::TempDir dir;
  std::string savedConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/u", 1);
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  ASSERT_EQ(::mkdir((dir.path() + "/qzalbum").c_str(), 0700), 0);
  std::ofstream(SettingsFilePath()) << "out = /usual\n";
  const std::string other = dir.path() + "/other.conf";
  std::ofstream(other) << "\xEF\xBB\xBFout = ~/qztilde\ncookies = \"~/my cookies.txt\"\n"
                          "proxy = ~/not-a-path\n";
  const std::string tildes = dir.path() + "/tildes.conf";
  std::ofstream(tildes) << "out = ~\ncookies = ~user/c.txt\n";
  const std::string missing = dir.path() + "/missing.conf";
  struct Case {
    std::vector<std::string> args;
    const char* out;      // the value of --out after the file
    const char* cookies;  // "" when none
    const char* fromSettings;
    std::string error;
  } cases[] = {
      {{"download"}, "/usual", "", "out", ""},
      {{"download", "--out", "/typed"}, "/typed", "", "", ""},
      {{"download", "--settings", other}, "/home/u/qztilde", "/home/u/my cookies.txt",
       "cookies out proxy", ""},
      {{"download", "--settings=" + other, "--cookies", "c.txt"}, "/home/u/qztilde", "c.txt",
       "out proxy", ""},
      {{"--settings", tildes}, "/home/u", "~user/c.txt", "cookies out", ""},
      {{"download", "--no-settings"}, "", "", "", ""},
      {{"download", "--settings", missing}, "", "", "",
       missing + ": cannot read: No such file or directory"},
      {{"download", "--settings", other, "--no-settings"}, "", "", "",
       "--settings and --no-settings exclude each other"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"qzalbum"};
    for (const std::string& arg : c.args) argv.push_back(arg.c_str());
    ParsedCommandLine parsed;
    std::string err;
    const CommandLineSpec& grammar = QzalbumCommandLine();
    ASSERT_TRUE(ParseCommandLine(grammar, static_cast<int>(argv.size()), argv.data(), &parsed, &err))
        << err;
    const bool ok = ApplyChosenSettings(grammar, &parsed, &err);
    ASSERT_EQ(ok, c.error.empty()) << c.args.back() << err;
    if (!ok) {
      EXPECT_EQ(err, c.error);
      continue;
    }
    EXPECT_EQ(parsed.value("out"), c.out) << c.args.back();
    EXPECT_EQ(parsed.value("cookies"), c.cookies) << c.args.back();
    if (parsed.has("proxy")) {
      EXPECT_EQ(parsed.value("proxy"), "~/not-a-path");  // no path: no home put in
    }
    std::string given;
    for (const std::string& name : parsed.fromSettings) given += (given.empty() ? "" : " ") + name;
    EXPECT_EQ(given, c.fromSettings) << c.args.back();
  }
  setenv("HOME", savedHome.c_str(), 1);
  if (savedConfig.empty()) unsetenv("XDG_CONFIG_HOME");
  else setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

TEST(SettingsFile, MissingFileIsNoSettingsAndFaultsNameThePath) {
  testing::TempDir dir;
  std::vector<Setting> got;
  std::string err;
  EXPECT_TRUE(ReadSettingsFile(dir.path() + "/none.conf", kKnown, &got, &err)) << err;
  EXPECT_TRUE(got.empty());

  const std::string path = dir.path() + "/qzalbum.conf";
  std::ofstream(path) << "out = /tmp\nthreads: 4\n";
  EXPECT_FALSE(ReadSettingsFile(path, kKnown, &got, &err));
  EXPECT_EQ(err, path + ":2: expected key = value, found \"threads: 4\"");
}

TEST(SettingsFile, PathFollowsXdgConfigHomeThenHome) {
  std::string savedConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/u", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(SettingsFilePath(), "/cfg/qzalbum/qzalbum.conf");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as XDG says
  EXPECT_EQ(SettingsFilePath(), "/home/u/.config/qzalbum/qzalbum.conf");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(), "/home/u/.config/qzalbum/qzalbum.conf");
  setenv("HOME", savedHome.c_str(), 1);
  if (!savedConfig.empty()) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
}  // namespace qz
