// SafeNamePart and ToFileSystemPath.
#include "download/safe_name.h"

#include <algorithm>

#include "download/folders.h"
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

std::string ToFileSystemPath(const std::string& localPath) {
  // Converted first: UTF-8 holds no backslash byte inside a character, so
  // the replacement cannot cut one.
  std::string path = LocalToFileSystem(localPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace qz
