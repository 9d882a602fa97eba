// The command line's system calls on Windows: the console (CONIN$) with echo
// turned off for the password, the wide-character current and temporary
// folders, and files opened with CREATE_NEW. A folder under the user's own
// temporary folder is private to the user by its inherited access list.
#include "cli/console.h"

#include <io.h>
#include <windows.h>

#include <random>
#include <string>

#include "text/wide_path.h"

namespace qz {
bool StderrIsTerminal() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool StreamUsable(std::FILE* f) {
  return f != nullptr &&
         _get_osfhandle(_fileno(f)) != reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}

std::FILE* OpenTerminalForReading() { return _wfopen(L"CONIN$", L"r"); }

bool ReadHiddenLine(const char* prompt, std::string* line) {
  line->clear();
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  DWORD saved = 0;
  bool quiet = GetConsoleMode(in, &saved) != 0 &&
               SetConsoleMode(in, (saved & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT) != 0;
  if (quiet) {  // never read a password that would echo
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    std::wstring wide;
    wchar_t unit;
    DWORD read = 0;
    while (ReadConsoleW(in, &unit, 1, &read, nullptr) && read == 1 && unit != L'\n') {
      if (unit != L'\r') wide.push_back(unit);
    }
    SetConsoleMode(in, saved);
    std::fprintf(stderr, "\n");
    *line = Utf8FromWide(wide);
    SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
  }
  CloseHandle(in);
  return quiet;
}

std::string CurrentFolder() {
  DWORD units = GetCurrentDirectoryW(0, nullptr);
  std::wstring wide(units, L'\0');
  if (units == 0 || GetCurrentDirectoryW(units, wide.data()) == 0) return ".";
  wide.resize(units - 1);
  return Utf8FromWide(wide);
}

// Sixteen hex digits from the system's random source: a folder name no
// other program can guess before it is made.
static std::string RandomHex() {
  std::random_device source;
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 4; ++i) {
    unsigned value = source();
    for (int k = 0; k < 4; ++k, value >>= 4) text.push_back(kDigits[value & 15]);
  }
  return text;
}

std::string MakePrivateFolder(const std::string& stem) {
  wchar_t temp[MAX_PATH + 1];
  DWORD units = GetTempPathW(MAX_PATH + 1, temp);
  if (units == 0 || units > MAX_PATH) return std::string();
  std::string base = Utf8FromWide(std::wstring(temp, units));
  for (int draw = 0; draw < 100; ++draw) {
    std::string dir = base + stem + "-" + RandomHex();
    if (CreateDirectoryW(WideFilePath(dir).c_str(), nullptr)) return dir;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return std::string();
}

bool WriteNewPrivateFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(WideFilePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  ok = CloseHandle(file) && ok;
  if (!ok) DeleteFileW(WideFilePath(path).c_str());
  return ok;
}

bool ReplacePrivateFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(WideFilePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  return CloseHandle(file) && ok;
}

void RemoveFile(const std::string& path) { DeleteFileW(WideFilePath(path).c_str()); }
void RemoveFolder(const std::string& path) { RemoveDirectoryW(WideFilePath(path).c_str()); }

}  // namespace qz
