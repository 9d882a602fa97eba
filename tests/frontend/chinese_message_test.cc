// The window's messages: the English details the core quotes become
// Chinese; the rest of a message, paths included, stays as it was.
#include "frontend/chinese_message.h"

#include <gtest/gtest.h>

#include "text/code_page.h"

namespace qz {
namespace {

struct Case {
  const char* given;     // UTF-8
  const char* expected;  // UTF-8
};

TEST(ChineseMessage, GivesTheQuotedDetailsInChineseAndKeepsTheRest) {
  const Case cases[] = {
      // What users saw: SQLite's text in the archive's note, the C runtime's
      // in the failure list's.
      {"下载记录 D:\\照片\\10001\\.qzalbum.db 无法使用, 本次没有跳过已有相片, 也没有记录新相片 "
       "(unable to open database file).",
       "下载记录 D:\\照片\\10001\\.qzalbum.db 无法使用, 本次没有跳过已有相片, 也没有记录新相片 "
       "(无法打开数据库文件)."},
      {"下载完毕!\n失败清单无法写入: cannot create the list: No such file or directory",
       "下载完毕!\n失败清单无法写入: 无法创建清单: 文件或目录不存在"},
      {"失败清单无法写入: cannot put the list in place: Windows error 5",
       "失败清单无法写入: 无法把清单放到位: 系统错误 5"},
      // The longer text wins over the shorter one it holds.
      {"(database table is locked)", "(数据库表被锁定)"},
      {"(its file .qzalbum.db-wal is a symbolic link; not followed)",
       "(它的文件 .qzalbum.db-wal 是符号链接, 没有跟随)"},
      // Nothing to translate: the same bytes back.
      {"下载完毕!\n清单: C:\\Photos\\10001\\下载失败清单.txt",
       "下载完毕!\n清单: C:\\Photos\\10001\\下载失败清单.txt"},
      {"", ""},
      {"(-3000) 404", "(-3000) 404"},  // no word to put in brackets
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalToUtf8(ChineseMessage(Utf8ToLocal(c.given))), c.expected) << c.given;
  }
}

TEST(ChineseMessage, PutsAReasonAllInEnglishInBracketsAfterWhatFailed) {
  // What the album list's box said when the service could not be reached.
  const std::string reason =
      "Failed to connect to 127.0.0.1 port 1 after 0 ms: Couldn't connect to server";
  EXPECT_EQ(LocalToUtf8(ChineseMessage(reason, "相册列表无法获取")),
            "相册列表无法获取 (" + reason + ")");
  EXPECT_EQ(LocalToUtf8(ChineseMessage("body incomplete")), "操作没有完成 (body incomplete)");
  // Known details first: what is left is Chinese, so no sentence around it.
  EXPECT_EQ(LocalToUtf8(ChineseMessage("Permission denied", "下载没有完成")), "没有权限");
}

TEST(ChineseMessage, NeverMatchesFromTheTrailByteOfACharacter) {
  // "癗" is 0xB0 0x4E in the local code page: its trail byte is "N".
  const std::string text = Utf8ToLocal("癗o such file or directory");
  ASSERT_EQ(text.substr(0, 2), "\xB0N");
  EXPECT_EQ(ChineseMessage(text), text);
}

}  // namespace
}  // namespace qz
