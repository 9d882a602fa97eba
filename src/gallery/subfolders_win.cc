// SubfolderNames over FindFirstFileW/FindNextFileW; reparse points (links,
// junctions) are left out.
#include "gallery/subfolders.h"

#include <windows.h>

#include <algorithm>

#include "text/wide_path.h"

namespace qz {

std::vector<std::string> SubfolderNames(const std::string& path) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(WidePath(path + "/*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const DWORD a = entry.dwFileAttributes;
    // A link or junction to a folder carries both attributes, so the directory bit alone would let
    // it in. The continue still runs FindNextFileW in the loop's condition.
    if ((a & FILE_ATTRIBUTE_DIRECTORY) == 0 || (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    if (entry.cFileName[0] == L'.') continue;
    names.push_back(Utf8FromWide(entry.cFileName));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  // Sorted after conversion, so the order is that of the UTF-8 bytes, not the file system's.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qz
