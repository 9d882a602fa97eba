// qzalbum.exe: the window without a subcommand, the headless front end with
// one (the same option table as on Linux). The arguments come from the wide command line as UTF-8,
// whatever the system code page. Built twice: qzalbum.exe, a program of the
// window subsystem whose command line borrows the console it was started
// from, and qzalbum.com, the same program for the console subsystem, which
// the console waits for.
//
// Built with QZ_TEST_SEAMS it is qzalbum-seams.exe, the program as the crash
// tests run it: QZALBUM_KILL_AT=NAME:N ends it at the N-th pass through the
// kill point NAME, as taskkill /F would. The program users get reads no such
// variable.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"
#include "engine/engine.h"
#include "frontend/message_out.h"
#include "frontend/option_table.h"
#include "frontend/program_start.h"
#include "text/code_page.h"
#include "text/wide_path.h"
#include "win/win_shell.h"
#include "win/win_start_options.h"
#include "win/win_window.h"

namespace {

// Standard streams that were not handed over (a start from a console
// rather than through pipes) go to the parent's console.
void UseParentConsole() {
  const bool haveOut = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
  const bool haveErr = GetStdHandle(STD_ERROR_HANDLE) != nullptr;
  if ((haveOut && haveErr) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!haveOut) std::freopen("CONOUT$", "w", stdout);
  if (!haveErr) std::freopen("CONOUT$", "w", stderr);
  if (GetStdHandle(STD_INPUT_HANDLE) == nullptr) std::freopen("CONIN$", "r", stdin);
}

// A console made for this start alone (qzalbum.com opened from the file
// manager) is closed before the window shows; a console shared with the
// shell that started the program stays.
void ReleaseOwnConsole() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

int RunWindow(qz::Engine& engine, const qz::ParsedCommandLine& parsed) {
  ReleaseOwnConsole();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The window and its login dialogs: a login thread still running when
  // the loop ends only posts to them.
  qz::WinWindow window(engine);
  if (!window.create(GetModuleHandleW(nullptr))) return 1;
  qz::ApplyStartOptions(parsed, &window);
  qz::ShowStartLogin(engine, window);
  qz::TrimWorkingSet();
  qz::EnableDebugPrivilege();
  ShowWindow(window.handle(), SW_SHOW);
  while (window.pumpMessages()) WaitMessage();
  return 0;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(qz::Utf8FromWide(wide[i]));
  LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // The start steps' texts go out as the command line's do.
  qz::SetMessageWriter(qz::WriteText);
  const qz::CommandLineSpec& grammar = qz::QzalbumCommandLine();
  qz::ParsedCommandLine parsed;
  std::string err;
  const bool parsedOk = qz::ParseCommandLine(grammar, count, argv.data(), &parsed, &err);
  if (!parsedOk || parsed.subcommand != qz::kWindowCommand || parsed.has("help") ||
      parsed.has("version")) {
    UseParentConsole();
  }
  if (!parsedOk) return qz::ReportUsageError(parsed.subcommand, err);
  qz::KillPlan killAt;
#ifdef QZ_TEST_SEAMS
  killAt = qz::KillPlanFromEnvironment();
#endif
  int status = qz::kExitOk;
  const auto engine = qz::StartEngine(grammar, QZ_VERSION, &parsed, killAt, &status);
  if (!engine) return qz::StatusAfterOutput(status);
  if (parsed.subcommand == qz::kWindowCommand) return RunWindow(*engine, parsed);
  return qz::StatusAfterOutput(qz::RunCli(*engine, parsed));
}
