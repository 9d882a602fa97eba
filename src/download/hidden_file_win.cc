// HideFile over SetFileAttributesW, keeping the file's other attributes.
#include "download/hidden_file.h"

#include <windows.h>

#include "text/wide_path.h"

namespace qz {

bool HideFile(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // not there: nothing to hide
  // Set even when it reads as hidden: wine reports every dot file hidden
  // but keeps the attribute only once it is set.
  return SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != 0;
}

}  // namespace qz
