// Writes what the console it runs in shows, as the console holds it: every
// line of the screen buffer from the top to the cursor, trailing blanks cut,
// in UTF-8, to the file named. What a program wrote reads back here as the
// user sees it, escape sequences the console did not act on included.
// usage: console_screen_probe.exe FILE
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                  0, nullptr, nullptr);
  std::string text(bytes > 0 ? bytes : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), bytes,
                      nullptr, nullptr);
  return text;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) return 2;
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) return 1;
  std::string text;
  const SHORT width = info.dwSize.X;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(width, L' ');
    DWORD read = 0;
    if (!ReadConsoleOutputCharacterW(screen, line.data(), width, COORD{0, row}, &read)) return 1;
    line.resize(read);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += Utf8(line) + "\n";
  }
  std::FILE* out = _wfopen(argv[1], L"wb");
  if (out == nullptr) return 1;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
