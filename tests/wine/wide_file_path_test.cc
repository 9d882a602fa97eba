// WideFilePath: the "\\?\" form of drive, share and relative paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "text/wide_path.h"

namespace qz {
namespace {

// Compares WideFilePath's results with exact strings, so none of the named files has to exist. The
// first test needs no knowledge of the current folder; the second builds its expected paths from
// CurrentFolder at run time.
std::wstring CurrentFolder() {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  // The first call's length counts the terminating null and this one's does not, so the resize
  // drops it.
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

TEST(WideFilePath, GivesTheVerbatimFormOfEachKindOfPath) {
  struct Case {
    const char* path;
    std::wstring want;
  };
  const Case cases[] = {
      {"", L""},
      {"C:/相册/a.JPG", L"\\\\?\\C:\\相册\\a.JPG"},
      {"C:\\相册\\.\\b\\..\\a.JPG", L"\\\\?\\C:\\相册\\a.JPG"},
      {"C:/", L"\\\\?\\C:\\"},
      {"//server/share/相册", L"\\\\?\\UNC\\server\\share\\相册"},
      {"\\\\server\\share\\a\\..\\b", L"\\\\?\\UNC\\server\\share\\b"},
      // Already verbatim: its components as given, "/" a separator.
      {"\\\\?\\C:\\a\\./b", L"\\\\?\\C:\\a\\.\\b"},
      {"\\\\?\\UNC\\server\\share/10001/相册", L"\\\\?\\UNC\\server\\share\\10001\\相册"},
      {"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
  };
  for (const Case& c : cases) EXPECT_EQ(WideFilePath(c.path), c.want) << c.path;
  // Beyond MAX_PATH, whole.
  std::string name;
  std::wstring wideName;
  // Two names of 160 UTF-16 units exceed MAX_PATH (260) together, though neither does alone.
  for (int k = 0; k < 160; ++k) {
    name += "长";
    wideName += L"长";
  }
  EXPECT_EQ(WideFilePath("C:/" + name + "/" + name + "/a.JPG"),
            L"\\\\?\\C:\\" + wideName + L"\\" + wideName + L"\\a.JPG");
}

TEST(WideFilePath, MakesARelativePathAbsoluteAgainstTheCurrentFolder) {
  std::wstring folder = CurrentFolder();
  // The expected strings put "\\?\" straight before the folder, which fits only a drive path.
  ASSERT_EQ(folder.substr(1, 2), L":\\");
  // A drive root already ends in a backslash.
  if (folder.back() != L'\\') folder += L'\\';
  EXPECT_EQ(WideFilePath("相册/./a.JPG"), L"\\\\?\\" + folder + L"相册\\a.JPG");
  EXPECT_EQ(WideFilePath("相册/../a.JPG"), L"\\\\?\\" + folder + L"a.JPG");
}

}  // namespace
}  // namespace qz
