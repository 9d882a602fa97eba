// A secret out of the environment on Windows, read as UTF-16 (the ANSI copy
// holds it in the user's code page, which may not even have its
// characters) and handed on as UTF-8; then wiped (SecureZeroMemory) in both
// of the C runtime's copies and removed from them and from the process's
// block.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "cli/environment_secret.h"
#include "text/wide_path.h"

namespace qz {

std::string TakeEnvironmentSecret(const char* name) {
  const std::wstring wideName = WidePath(name);
  std::string secret;
  if (wchar_t* value = _wgetenv(wideName.c_str())) {
    const int units = static_cast<int>(std::wcslen(value));
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, value, units, nullptr, 0, nullptr, nullptr);
    if (bytes > 0) {
      secret.resize(bytes);
      WideCharToMultiByte(CP_UTF8, 0, value, units, secret.data(), bytes, nullptr, nullptr);
    }
    SecureZeroMemory(value, units * sizeof(wchar_t));
  }
  if (char* value = std::getenv(name)) SecureZeroMemory(value, std::strlen(value));
  _wputenv_s(wideName.c_str(), L"");
  SetEnvironmentVariableW(wideName.c_str(), nullptr);
  return secret;
}

}  // namespace qz
