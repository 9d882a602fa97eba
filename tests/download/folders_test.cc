// Folder preparation: the folders requested for a path, their creation in a
// temporary folder, safe name components and names cut to fit.
#include "download/folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "download/safe_name.h"
#include "text/code_page.h"

namespace qz {
namespace {

using Texts = std::vector<std::string>;

TEST(DirectoryRequestsTest, PathsAndTheirRequests) {
  struct Case {
    std::string path;
    Texts requests;
  } cases[] = {
      {"/tmp/x", {"", "/tmp", "/tmp/x"}},  // the empty first request fails quietly
      {"D:/a/b", {"D:", "D:/a", "D:/a/b"}},
      {"D:\\a\\b", {"D:", "D:/a", "D:/a/b"}},
      {"a\\b/c", {"a", "a/b", "a/b/c"}},
      {"a\\b", {"a", "a/b"}},  // relative: under the current folder
      {"D:\\a\\", {"D:", "D:/a"}},
      {"D:\\a\\\\", {"D:", "D:/a"}},  // one trailing separator goes, the other ends the text
      {"a//b", {"a", "a/", "a//b"}},  // the empty segment repeats the prefix
      {"/x", {"", "/x"}},
      {"\\x", {"", "/x"}},
      {"", {}},
      {"\\", {}},
      {"/", {}},
      {"d/\xb1\x5c", {"d", "d/\xb1\x5c"}},  // 0x5C as a second byte does not separate
      {"\xb1\x5c\\x", {"\xb1\x5c", "\xb1\x5c/x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryRequests(c.path), c.requests);
  }
}

class MakeDirectoryPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qz-folders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static bool IsDir(const std::string& utf8) {
    struct stat info;
    return stat(utf8.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  std::string root;
};

TEST_F(MakeDirectoryPathTest, CreatesEveryMissingFolder) {
  struct Case {
    std::string below;  // appended to the root, local code page
    bool result;
    Texts made;  // UTF-8, below the root
  } cases[] = {
      {"/a/b", true, {"a", "a/b"}},
      {"/a/b", true, {"a/b"}},  // existing folders are left alone
      {"\\c\\d\\", true, {"c", "c/d"}},
      {"/e//f", true, {"e", "e/f"}},
      {"/g\\\\", true, {"g"}},
      {"/h\\i/j", true, {"h/i/j"}},
      {"/" + Utf8ToLocal("照片😀") + "/" + Utf8ToLocal("사진"), true, {"照片😀/사진"}},
      {"/" + LocalText("盶题"), true, {"盶题"}},  // second byte 0x5C kept in the name
      // A path given as bytes that are no UTF-8: made under those bytes.
      {FileSystemToLocal("/\xff\xfe/x\xc0\xafy\x80"), true, {"\xff\xfe", "\xff\xfe/x\xc0\xafy\x80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below);
    EXPECT_EQ(MakeDirectoryPath(root + c.below), c.result);
    for (const std::string& made : c.made) EXPECT_TRUE(IsDir(root + "/" + made)) << made;
  }
}

TEST_F(MakeDirectoryPathTest, RelativePathsAndFailures) {
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(root.c_str()), 0);
  EXPECT_TRUE(MakeDirectoryPath("rel\\sub"));
  EXPECT_TRUE(IsDir(root + "/rel/sub"));
  ASSERT_EQ(chdir(saved), 0);

  int fd = open((root + "/file").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  close(fd);
  struct Case {
    std::string path;
  } failures[] = {{""}, {"\\"}, {"/"}, {root + "/file"}, {root + "/file/x"}};
  for (const Case& c : failures) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(MakeDirectoryPath(c.path));
  }
  EXPECT_FALSE(IsDir(root + "/file/x"));
}

TEST(ToFileNamePartTest, Titles) {
  struct Case {
    std::string title;
    std::string name;
  } cases[] = {
      {"..\\..\\x", ".._.._x"},
      {"..", "_"},
      {".", "_"},
      {"...", "_"},
      {"", ""},
      {". .", ". ."},
      {"a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"\x01x\x1f\x7f", "_x_\x7f"},
      {"plain title 2024 (1)", "plain title 2024 (1)"},
      {"\xb1\x5c", "\xb1\x5c"},  // GBK character with second byte 0x5C
      {"\xb1\x5c\\", "\xb1\x5c_"},
      {"\xb1\x7c|", "\xb1\x7c_"},                // second byte "|" kept, lone "|" replaced
      {"\xa1\xa3.", "\xa1\xa3."},                // not dots only
      {"\x94\x39\xfc\x36", "\x94\x39\xfc\x36"},  // a GB18030 four-byte character
      {"\x81/..", "\x81_.."},                    // no byte that cannot end a character hides a "/"
      {"\x81\x01", "\x81_"},
      {"ab\x81", "ab\x81"},  // a lead byte at the end stands alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(ToFileNamePart(c.title), c.name);
  }
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// A name from the service holds characters: the local form of a path's
// raw byte in it is saved as U+FFFD, the name the archive records.
TEST(SafeNamePartTest, KeepsNoRawByteOfAPath) {
  const std::string raw = FileSystemToLocal("\xff");
  EXPECT_EQ(LocalToFileSystem(SafeNamePart("a" + raw + "b")), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(SafeNamePart(Utf8ToLocal("照片\xEF\xBF\xBD")), Utf8ToLocal("照片\xEF\xBF\xBD"));
  EXPECT_EQ(SafeNamePart(LocalText("盶题")), LocalText("盶题"));
}

TEST(FitFileNameTest, ShortensAtCharacterBoundaries) {
  const std::string ti = "\xcc\xe2";             // GBK, 3 bytes of UTF-8
  const std::string smile = "\x94\x39\xfc\x36";  // GB18030, 4 bytes of UTF-8
  struct Case {
    std::string stem;
    std::string suffix;
    size_t maxBytes;
    std::string fitted;
  } cases[] = {
      {"photo", ".JPG", 255, "photo"},
      {Repeat("a", 251), ".JPG", 255, Repeat("a", 251)},
      {Repeat("a", 300), ".JPG", 255, Repeat("a", 251)},
      {Repeat(ti, 300), ".JPG", 255, Repeat(ti, 83)},  // 83 * 3 + 4 = 253
      {Repeat(smile, 100), ".JPG", 255, Repeat(smile, 62)},
      {"a" + Repeat(ti, 10), ".JPG", 10, "a" + ti},
      {"photo", ".JPG", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem.size());
    std::string fitted = FitFileName(c.stem, c.suffix, c.maxBytes);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_LE(LocalToUtf8(fitted + c.suffix).size(), c.maxBytes > 3 ? c.maxBytes : 255);
  }
}

// Names of the account folder's own files, and an empty one, are set apart;
// every other name stays as it was, so that existing folders keep theirs.
TEST(AlbumFolderNameTest, OwnFileNamesAndEmptyNamesAreMapped) {
  struct Case {
    std::string album;  // UTF-8
    std::string folder;
  } cases[] = {
      {"", "_"},
      {".", "_"},
      {"..", "_"},
      {".qzalbum.db", "_.qzalbum.db"},
      {".qzalbum.db-journal", "_.qzalbum.db-journal"},
      {".qzalbum.db-wal", "_.qzalbum.db-wal"},
      {".qzalbum.db-shm", "_.qzalbum.db-shm"},
      {".qzalbum.lock", "_.qzalbum.lock"},
      {".QZALBUM.DB", "_.QZALBUM.DB"},      // one file on Windows
      {".qzalbum.lock. ", ".qzalbum.lock__"},  // a trailing dot and space become "_"
      {"下载失败清单.txt", "_下载失败清单.txt"},
      {"下载失败清单_2.txt", "_下载失败清单_2.txt"},
      {"下载失败清单_999.txt", "_下载失败清单_999.txt"},
      // Names that are no file of the program keep theirs.
      {"_", "_"},
      {"_.qzalbum.db", "_.qzalbum.db"},
      {".qzalbum.db-x", ".qzalbum.db-x"},
      {".qzalbum", ".qzalbum"},
      {"qzalbum.db", "qzalbum.db"},
      {"下载失败清单_.txt", "下载失败清单_.txt"},
      {"下载失败清单_2a.txt", "下载失败清单_2a.txt"},
      {"下载失败清单", "下载失败清单"},
      {"旅行 2024", "旅行 2024"},
      {"a/b", "a_b"},
      {Repeat("a", 300), Repeat("a", 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.album);
    EXPECT_EQ(LocalToUtf8(AlbumFolderName(Utf8ToLocal(c.album))), c.folder);
  }
}

}  // namespace
}  // namespace qz
