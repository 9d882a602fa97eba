// System error texts over FormatMessageW: Chinese Simplified first, as the
// program's own texts are, then the system's default language.
#include "facilities/system_error.h"

#include <windows.h>

#include "text/code_page.h"
#include "text/wide_path.h"

namespace qz {
namespace {

/// The message of code in language, without its line break; empty when the
/// system has none in that language.
std::wstring Message(DWORD code, DWORD language) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message =
      length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() &&
         (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

std::string LastErrorText() { return SystemErrorText(GetLastError()); }

std::string SystemErrorText(unsigned long code) {
  std::wstring message =
      Message(code, MAKELANGID(LANG_CHINESE_SIMPLIFIED, SUBLANG_CHINESE_SIMPLIFIED));
  // Language 0: the system's own order (the thread's, the user's, the
  // system's language, then US English).
  if (message.empty()) message = Message(code, 0);
  const std::string number = "Windows error " + std::to_string(code);
  if (message.empty()) return number;
  return Utf8ToLocal(Utf8FromWide(message)) + " (" + number + ")";
}

}  // namespace qz
