// SettingsTextAsUtf8 on Windows: a file saved in the ANSI code page is read in it.
#include <windows.h>

#include "frontend/settings_text.h"
#include "text/wide_path.h"

namespace qz {

std::string SettingsTextAsUtf8(const std::string& bytes) {
  if (bytes.empty() || IsUtf8(bytes)) return bytes;
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return bytes;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
  return Utf8FromWide(wide);
}

}  // namespace qz
