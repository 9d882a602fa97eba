// The pictures folder of the XDG user folders, read as xdg-user-dirs writes it.
#include "frontend/pictures_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace qz {
namespace {

// Each text is read with "/home/u" as the home folder, and "" means that no folder is taken from
// it. The "$HOMER/x" row shows that $HOME is replaced only as a whole name, not as the start of a
// longer one. The three rows that resolve to the home folder itself, with or without a trailing
// slash, all give "".
TEST(PicturesFolder, UserDirsLines) {
  struct Case {
    const char* text;
    const char* folder;
  } cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
       "XDG_PICTURES_DIR=\"$HOME/图片\"\n",
       "/home/u/图片"},
      {"XDG_PICTURES_DIR=\"/data/photos/\"\r\n", "/data/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/u/Bilder"},                                           // the last line counts
      {"  XDG_PICTURES_DIR=$HOME/My Pictures  \n", "/home/u/My Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},                       // turned off
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"XDG_PICTURES_DIR=\"/home/u\"\n", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},                     // relative: no folder
      {"XDG_PICTURES_DIR=\"$HOMER/x\"\n", ""},
      {"#XDG_PICTURES_DIR=\"/x\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PicturesFolderOfUserDirs(c.text, "/home/u"), c.folder) << c.text;
}

// The file under XDG_CONFIG_HOME, else ~/Pictures; the home from $HOME.
TEST(PicturesFolder, FromTheConfigFolderElseHomePictures) {
  testing::TempDir dir;
  // getenv may return null, which std::string must not be built from. An unset variable is saved
  // as "", the same as an empty one.
  const std::string savedConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/u", 1);
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  // The temp folder holds no user-dirs.dirs yet, so this is the fallback under $HOME.
  EXPECT_EQ(PicturesFolder(), "/home/u/Pictures");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the next line reads it.
  std::ofstream(dir.path() + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/图片\"\n";
  EXPECT_EQ(PicturesFolder(), "/home/u/图片");
  // ~/.config when XDG_CONFIG_HOME is unset.
  setenv("HOME", dir.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(PicturesFolder(), dir.path() + "/Pictures");
  ASSERT_EQ(::mkdir((dir.path() + "/.config").c_str(), 0700), 0);
  std::ofstream(dir.path() + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/照片\"\n";
  EXPECT_EQ(PicturesFolder(), "/srv/照片");
  setenv("HOME", savedHome.c_str(), 1);
  // The variable is unset by now, so an empty saved value needs no call.
  if (!savedConfig.empty()) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
}  // namespace qz
