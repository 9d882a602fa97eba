// Starts qzalbum.exe with APPDATA and LOCALAPPDATA set to a folder of the
// test's, and either
// reports how it ended (it refused its start) or, once its window is up,
// prints the fields the start sets, then ends it. Lines of UTF-8 on stdout:
//   exit=N                                 the program ended by itself
//   folder=TEXT / threads=TEXT / naming=N  the window's fields
// usage: window_start_probe.exe APPDATA QZALBUM_EXE [ARGUMENTS...]
//        window_start_probe.exe --acp    prints acp=N, the ANSI code page
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(bytes > 0 ? bytes - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), bytes, nullptr, nullptr);
  return text;
}

std::wstring Quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  for (wchar_t c : arg) {
    if (c == L'"') out += L'\\';
    out += c;
  }
  return out + L"\"";
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM l) {
  auto* search = reinterpret_cast<Search*>(l);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (owner == search->process && IsWindowVisible(window) &&
      std::wstring(title).rfind(L"BrenvikQQ", 0) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

std::wstring Field(HWND window, int id) {
  wchar_t text[1024] = {};
  GetDlgItemTextW(window, id, text, 1024);
  return text;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count == 2 && std::wstring(args[1]) == L"--acp") {
    std::printf("acp=%u\n", GetACP());
    return 0;
  }
  if (count < 3) {
    std::fputs("usage: window_start_probe.exe APPDATA QZALBUM_EXE [ARGUMENTS...]\n", stderr);
    return 2;
  }
  SetEnvironmentVariableW(L"APPDATA", args[1]);
  SetEnvironmentVariableW(L"LOCALAPPDATA", args[1]);  // its Programs: where the installer puts it
  std::wstring line = Quoted(args[2]);
  for (int i = 3; i < count; ++i) line += L" " + Quoted(args[i]);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);  // its messages beside ours
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(args[2], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &child)) {
    std::fprintf(stderr, "cannot start the program: %lu\n", GetLastError());
    return 2;
  }
  for (int wait = 0; wait < 600; ++wait) {  // a minute at most
    if (WaitForSingleObject(child.hProcess, 100) == WAIT_OBJECT_0) {
      DWORD status = 0;
      GetExitCodeProcess(child.hProcess, &status);
      std::printf("exit=%lu\n", status);
      return 0;
    }
    Search search{child.dwProcessId, nullptr};
    EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) continue;
    // The start has set the fields once the program waits for input.
    WaitForInputIdle(child.hProcess, 30000);
    std::printf("folder=%s\n", Utf8(Field(search.found, 1014)).c_str());
    std::printf("threads=%s\n", Utf8(Field(search.found, 1021)).c_str());
    std::printf("naming=%d\n",
                static_cast<int>(SendDlgItemMessageW(search.found, 1017, CB_GETCURSEL, 0, 0)));
    std::fflush(stdout);
    TerminateProcess(child.hProcess, 0);
    return 0;
  }
  TerminateProcess(child.hProcess, 0);
  std::fputs("the window did not appear\n", stderr);
  return 1;
}
