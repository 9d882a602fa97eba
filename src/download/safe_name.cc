// SafeNamePart and ToFileSystemPath.
#include "download/safe_name.h"

#include <algorithm>

#include "download/failure_list.h"
#include "download/folder_lock.h"
#include "download/folders.h"
#include "download/saved_photos.h"
#include "text/code_page.h"

namespace qz {

std::string SafeNamePart(const std::string& title) {
  std::string part = ToFileNamePart(title);
  std::string utf8 = LocalToUtf8(part);
  // A name holds characters: a form that stands for a path's raw byte is
  // shown as U+FFFD and is saved as that, as the archive records the name.
  if (part.find('\x85') != std::string::npos && LocalToFileSystem(part) != utf8)
    part = Utf8ToLocal(utf8);
  if (utf8.find_first_of(std::string("/\\\0", 3)) == std::string::npos) return part;
  std::replace(utf8.begin(), utf8.end(), '/', '_');
  std::replace(utf8.begin(), utf8.end(), '\\', '_');
  std::replace(utf8.begin(), utf8.end(), '\0', '_');
  return Utf8ToLocal(utf8);
}

namespace {

/// name (UTF-8) as Windows would compare it: ASCII letters in lower case,
/// trailing dots and spaces gone.
std::string Compared(std::string name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

/// True when the folder name (UTF-8) is the name of one of the account
/// folder's own files.
bool IsOwnFileName(const std::string& utf8) {
  const std::string name = Compared(utf8);
  const std::string archive = ArchiveFileName();
  for (const std::string& own : {archive, archive + "-journal", archive + "-wal",
                                 archive + "-shm", std::string(LockFileName()),
                                 LocalToUtf8(FailureListName())}) {
    if (name == Compared(own)) return true;
  }
  // The failure list's other names, taken when a folder has its first one.
  static const std::string kStem = "下载失败清单_";
  static const std::string kTail = ".txt";
  if (name.size() <= kStem.size() + kTail.size() || !name.starts_with(kStem) ||
      !name.ends_with(kTail)) {
    return false;
  }
  const std::string number = name.substr(kStem.size(), name.size() - kStem.size() - kTail.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string AlbumFolderName(const std::string& albumName) {
  const std::string safe = SafeNamePart(albumName);
  if (!safe.empty() && !IsOwnFileName(LocalToUtf8(safe))) return FitFileName(safe, "");
  return "_" + FitFileName(safe, "_");
}

std::string ToFileSystemPath(const std::string& localPath) {
  // Converted first: UTF-8 holds no backslash byte inside a character, so
  // the replacement cannot cut one.
  std::string path = LocalToFileSystem(localPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace qz
