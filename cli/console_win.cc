// The command line's system calls on Windows: text to the console as
// UTF-16 (WriteConsoleW) and to files and pipes as UTF-8 bytes, the
// console's size, the QR code's colours as console attributes, the console (CONIN$) with echo
// turned off for the password, the wide-character current and temporary
// folders, and files opened with CREATE_NEW. A folder under the user's own
// temporary folder is private to the user by its inherited access list.
#include "cli/console.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "text/unicode_units.h"
#include "text/wide_path.h"

namespace qz {
namespace {

/// The console behind stream; null when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
  const intptr_t os = _get_osfhandle(_fileno(stream));
  if (os == -1 || os == -2) return nullptr;
  HANDLE handle = reinterpret_cast<HANDLE>(os);
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

/// UTF-8 to UTF-16, invalid bytes as U+FFFD.
std::u16string Utf16Of(std::string_view utf8) {
  std::u16string wide;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t left = utf8.size();
  while (left > 0) {
    char32_t cp = 0;
    const size_t length = DecodeUtf8Char(p, left, &cp);
    AppendUtf16(cp, &wide);
    p += length, left -= length;
  }
  return wide;
}

/// Text (no escapes) to the console as UTF-16, in pieces it takes.
bool WriteConsoleText(HANDLE console, std::string_view utf8, int* error) {
  const std::u16string wide = Utf16Of(utf8);
  size_t done = 0;
  while (done < wide.size()) {
    // The console takes a bounded amount per call; a surrogate pair stays whole.
    size_t units = std::min<size_t>(wide.size() - done, 8192);
    if (done + units < wide.size() && wide[done + units - 1] >= 0xD800 &&
        wide[done + units - 1] < 0xDC00)
      --units;
    DWORD written = 0;
    if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(wide.data()) + done,
                       static_cast<DWORD>(units), &written, nullptr) ||
        written == 0) {
      *error = EIO;
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

bool WriteToStream(std::FILE* stream, std::string_view utf8, int* error) {
  HANDLE console = ConsoleOf(stream);
  if (console == nullptr) {
    errno = 0;
    if (std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size()) return true;
    *error = errno;
    return false;
  }
  // What stdio still holds goes first, in its order.
  std::fflush(stream);
  // The colours of the QR code: the console's own attributes rather than
  // escapes, which Windows 7's console shows as text and a console without
  // virtual-terminal processing too.
  static constexpr std::string_view kWhiteOnBlack = "\033[97;40m";
  static constexpr std::string_view kPlain = "\033[0m";
  CONSOLE_SCREEN_BUFFER_INFO before{};
  const bool known = GetConsoleScreenBufferInfo(console, &before) != 0;
  while (!utf8.empty()) {
    const size_t escape = utf8.find('\033');
    if (!WriteConsoleText(console, utf8.substr(0, escape), error)) return false;
    if (escape == std::string_view::npos) break;
    utf8.remove_prefix(escape);
    if (utf8.starts_with(kWhiteOnBlack)) {
      if (known) {
        SetConsoleTextAttribute(console, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE |
                                             FOREGROUND_INTENSITY);
      }
      utf8.remove_prefix(kWhiteOnBlack.size());
    } else if (utf8.starts_with(kPlain)) {
      if (known) SetConsoleTextAttribute(console, before.wAttributes);
      utf8.remove_prefix(kPlain.size());
    } else {
      utf8.remove_prefix(1);  // no other escape is written; none reaches the screen
    }
  }
  return true;
}

bool StderrIsTerminal() { return ConsoleOf(stderr) != nullptr; }

int StderrColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  HANDLE console = ConsoleOf(stderr);
  if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

bool TerminalResized() { return false; }

bool StderrTakesEscapes() {
  // A console takes the QR code's two colour escapes: WriteToStream turns
  // them into the console's attributes.
  const char* term = std::getenv("TERM");
  return ConsoleOf(stderr) != nullptr && (term == nullptr || std::strcmp(term, "dumb") != 0);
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
    WriteText(stderr, prompt);
    std::wstring wide;
    wchar_t unit;
    DWORD read = 0;
    while (ReadConsoleW(in, &unit, 1, &read, nullptr) && read == 1 && unit != L'\n') {
      if (unit != L'\r') wide.push_back(unit);
    }
    SetConsoleMode(in, saved);
    WriteText(stderr, "\n");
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
