// The exit sequence over the shell, EndOwnProcess, ShellExecuteW for the
// maker's pages, SHBrowseForFolderW, SetProcessWorkingSetSize and the token
// privilege.
#include "win/win_shell.h"

// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/exit_sequence.h"
#include "win/win_text.h"

namespace qz {
namespace {

void OpenPage(const char* address) {
  ShellExecuteW(nullptr, L"open", WideFromUtf8(address).c_str(), L"", L"", SW_SHOWNORMAL);
}

// The first 15 bytes of a file name, "A" to "Z" lowered.
std::string NameKey(const std::string& name) {
  std::string key = name.substr(0, 15);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

std::string OwnFileName() {
  wchar_t path[256];
  DWORD length = GetModuleFileNameW(nullptr, path, 256);
  if (length == 0 || length >= 256) return std::string();
  std::wstring full(path, length);
  return LocalFromWide(full.substr(full.rfind(L'\\') + 1));
}

// The exit sequence's desktop: MessageBoxW, ShellExecuteW, the process's end.
class ShellExitDesktop final : public ExitDesktop {
 public:
  bool askYesNo(const char* text, const char* title) override {
    return MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(),
                       MB_YESNO) == IDYES;
  }
  void openAddress(const char* address) override { OpenPage(address); }
  void endProcess(int exitCode) override {
    std::fflush(nullptr);
    EndOwnProcess();
    ExitProcess(exitCode);
  }
};

}  // namespace

void QuitCommand(Engine& engine) { ExitSequence(engine, false); }
void CloseCommand(Engine& engine) { ExitSequence(engine, true); }

void ExitSequence(Engine& engine, bool withAdvertPage) {
  ShellExitDesktop desktop;
  RunExitSequence(engine, desktop, withAdvertPage);
  ExitProcess(0);  // not reached: the desktop ends the process
}

void EndOwnProcess() {
  const std::string own = NameKey(OwnFileName());
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  // The own process id as well as the name: a second instance of the
  // program must not be the one that ends.
  DWORD found = 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && found == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (NameKey(LocalFromWide(entry.szExeFile)) == own &&
        entry.th32ProcessID == GetCurrentProcessId()) {
      found = entry.th32ProcessID;
    }
  }
  CloseHandle(snapshot);
  if (found == 0) return;
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, found);
  if (process == nullptr) return;
  TerminateProcess(process, 0);
  CloseHandle(process);
}

std::wstring ChooseFolder(HWND owner) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = L"保存目录";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (chosen == nullptr) return std::wstring();
  wchar_t path[MAX_PATH] = {};
  bool ok = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  return ok ? std::wstring(path) : std::wstring();
}

void TrimWorkingSet() {
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

void TrimWorkingSetForever() {
  for (;;) {
    TrimWorkingSet();
    Sleep(300);
  }
}

bool EnableDebugPrivilege() {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  LookupPrivilegeValueW(nullptr, SE_DEBUG_NAME, &privileges.Privileges[0].Luid);
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  bool ok =
      AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr) != 0;
  if (token != nullptr) CloseHandle(token);
  return ok;
}

}  // namespace qz
