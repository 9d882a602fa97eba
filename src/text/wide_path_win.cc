// WidePath over MultiByteToWideChar.
#include "text/wide_path.h"

#include <windows.h>

namespace qz {

std::wstring WidePath(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int units =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(units > 0 ? units : 0, L'\0');
  if (units > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  }
  return wide;
}

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* head) { return text.rfind(head, 0) == 0; }

}  // namespace

std::wstring WideFilePath(const std::string& utf8) {
  std::wstring wide = WidePath(utf8);
  if (wide.empty()) return wide;
  if (StartsWith(wide, L"\\\\?\\")) {
    // Given in that form: only the "/" of the names joined to it are turned
    // into separators ("/" is in no file name).
    for (wchar_t& unit : wide) {
      if (unit == L'/') unit = L'\\';
    }
    return wide;
  }
  // The full path as the system itself would make it of the given one (the
  // wide function is not bound by MAX_PATH); a device's stays as it is.
  const DWORD units = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (units == 0) return wide;
  std::wstring full(units, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), units, full.data(), nullptr);
  if (written == 0 || written >= units) return wide;  // the current folder changed meanwhile
  full.resize(written);
  if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) return full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  return full;
}

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int units = static_cast<int>(wide.size());
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace qz
