// The English details the window's messages may quote, and their Chinese.
#include "frontend/chinese_message.h"

#include <string_view>
#include <vector>

#include "text/code_page.h"
#include "text/local_chars.h"

namespace qz {
namespace {

struct Detail {
  std::string_view english;
  std::string_view chinese;  // UTF-8
};

// Longer texts before the shorter ones they hold ("...: Windows error 5"
// before "Windows error ").
constexpr Detail kDetails[] = {
    // The failure list's writer.
    {"cannot create the list", "无法创建清单"},
    {"cannot write the list", "无法写入清单"},
    {"cannot put the list in place", "无法把清单放到位"},
    // The download archive and the folder's lock.
    {"cannot use a write-ahead log beside the archive", "无法在下载记录旁使用预写日志"},
    {"the lock file is a symbolic link; not followed", "锁文件是符号链接, 没有跟随"},
    {" is a symbolic link; not followed", " 是符号链接, 没有跟随"},
    {"its file ", "它的文件 "},
    {"no database", "没有数据库"},
    // SQLite's error texts.
    {"unable to open database file", "无法打开数据库文件"},
    {"attempt to write a readonly database", "数据库只读, 无法写入"},
    {"database disk image is malformed", "数据库文件已损坏"},
    {"database or disk is full", "数据库或磁盘已满"},
    {"database table is locked", "数据库表被锁定"},
    {"database is locked", "数据库被锁定"},
    {"file is not a database", "文件不是数据库"},
    {"disk I/O error", "磁盘读写错误"},
    {"out of memory", "内存不足"},
    {"SQL logic error", "SQL 逻辑错误"},
    // The C runtime's strerror texts (glibc's and Windows's where they differ).
    {"No such file or directory", "文件或目录不存在"},
    {"Permission denied", "没有权限"},
    {"No space left on device", "磁盘空间不足"},
    {"Read-only file system", "文件系统只读"},
    {"File exists", "文件已存在"},
    {"Is a directory", "是一个目录"},
    {"Not a directory", "不是目录"},
    {"File name too long", "文件名太长"},
    {"Filename too long", "文件名太长"},
    {"Too many open files", "打开的文件太多"},
    {"Input/output error", "输入/输出错误"},
    {"Invalid argument", "参数无效"},
    {"Not enough space", "空间不足"},
    {"Unknown error", "未知错误"},
    // The number of a failed Windows call, as the core gives it.
    {"Windows error ", "系统错误 "},
};

// True when text holds a Latin letter and nothing beyond ASCII.
bool AllEnglish(const std::string& text) {
  bool letter = false;
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
    letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return letter;
}

}  // namespace

std::string ChineseMessage(const std::string& text, std::string_view whatFailed) {
  static const std::vector<std::string> chinese = [] {
    std::vector<std::string> local;
    for (const Detail& detail : kDetails) local.push_back(LocalText(detail.chinese));
    return local;
  }();
  // One pass from left to right, a character at a time: a Chinese form put
  // in is never looked at again.
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    size_t k = 0;
    for (; k < std::size(kDetails); ++k) {
      if (std::string_view(text).substr(at).starts_with(kDetails[k].english)) break;
    }
    if (k == std::size(kDetails)) {
      // Whole characters: a trail byte may be a Latin letter.
      const size_t length = LocalCharLength(text, at, CharRule::kGbk);
      out.append(text, at, length);
      at += length;
      continue;
    }
    out += chinese[k];
    at += kDetails[k].english.size();
  }
  if (AllEnglish(out)) return LocalText(whatFailed) + " (" + out + ")";
  return out;
}

}  // namespace qz
