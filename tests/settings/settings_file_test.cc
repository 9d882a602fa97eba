// The settings file reader: the accepted form, and a fault named by its line.
#include "frontend/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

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
