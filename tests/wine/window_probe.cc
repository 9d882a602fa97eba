// Reads the running qzalbum.exe's window as a user sees it, once. Lines of
// UTF-8 on stdout:
//   bar=shown|hidden pos=N max=N   the progress bar in the status bar
//   detail=TEXT                    the transfer line above the status bar
//   message=TEXT                   the text of an open message box (if any;
//                                  line breaks as "\n")
// Exit 1 when no window of the program is up.
// usage: window_probe.exe
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(bytes > 0 ? bytes - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), bytes, nullptr, nullptr);
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::wstring Title(HWND window) {
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  return title;
}

struct Found {
  HWND main = nullptr;
  HWND box = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM l) {
  auto* found = reinterpret_cast<Found*>(l);
  if (!IsWindowVisible(window)) return TRUE;
  wchar_t kind[64] = {};
  GetClassNameW(window, kind, 64);
  const std::wstring title = Title(window);
  if (title.rfind(L"BrenvikQQ", 0) == 0) found->main = window;
  // A message box: a dialog with the static text 0xFFFF.
  if (std::wstring(kind) == L"#32770" && GetDlgItem(window, 0xFFFF) != nullptr)
    found->box = window;
  return TRUE;
}

}  // namespace

int main() {
  Found found;
  EnumWindows(&Visit, reinterpret_cast<LPARAM>(&found));
  if (found.main == nullptr) {
    std::fputs("no window of qzalbum.exe\n", stderr);
    return 1;
  }
  HWND status = GetDlgItem(found.main, 1020);
  HWND bar = FindWindowExW(status, nullptr, PROGRESS_CLASSW, nullptr);
  if (bar == nullptr) {
    std::printf("bar=none\n");
  } else {
    std::printf("bar=%s pos=%d max=%d\n", IsWindowVisible(bar) ? "shown" : "hidden",
                static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)),
                static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)));
  }
  wchar_t text[1024] = {};
  GetDlgItemTextW(found.main, 1024, text, 1024);
  std::printf("detail=%s\n", Utf8(text).c_str());
  if (found.box != nullptr) {
    std::wstring message(4096, L'\0');
    message.resize(GetDlgItemTextW(found.box, 0xFFFF, message.data(), 4096));
    std::printf("message=%s\n", Utf8(message).c_str());
  }
  return 0;
}
