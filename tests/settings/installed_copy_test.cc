// Where qzalbum.exe counts as installed: under the installer's folder or a
// Program Files folder, as Windows compares paths.
#include "frontend/installed_copy.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(InstalledCopy, FolderUnderAnInstallRoot) {
  const std::vector<std::string> roots = {"C:\\Users\\u\\AppData\\Local\\Programs",
                                          "C:\\Program Files", "", "C:\\Program Files (x86)\\"};
  struct Case {
    const char* folder;
    bool installed;
  } cases[] = {
      {"C:\\Users\\u\\AppData\\Local\\Programs\\qzalbum", true},  // the installer's default
      {"c:\\users\\U\\appdata\\local\\programs\\qzalbum", true},  // letters' case ignored
      {"C:/Users/u/AppData/Local/Programs/qzalbum", true},
      {"C:\\Program Files\\qzalbum\\", true},
      {"C:\\Program Files (x86)\\工具\\qzalbum", true},
      {"C:\\Program Files", true},
      {"C:\\Program Files2\\qzalbum", false},  // a longer name is another folder
      {"C:\\Users\\u\\Downloads\\qzalbum-1.0-win64", false},
      {"D:\\照片\\qzalbum", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUnderInstallRoot(c.folder, roots), c.installed) << c.folder;
  EXPECT_FALSE(IsUnderInstallRoot("C:\\anything", {"", ""}));
}

}  // namespace
}  // namespace qz
