// InterruptWatch on Windows: a console control handler that stores the
// event as the signal it stands for (Ctrl-C SIGINT, Ctrl-Break SIGTERM).
#include "cli/interrupt_watch.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace qz {
namespace {

// The handler runs on a thread of its own.
std::atomic<int> gCaught{0};

BOOL WINAPI Catch(DWORD event) {
  if (event == CTRL_C_EVENT) {
    gCaught = SIGINT;
    return TRUE;
  }
  if (event == CTRL_BREAK_EVENT) {
    gCaught = SIGTERM;
    return TRUE;
  }
  return FALSE;
}

}  // namespace

InterruptWatch::InterruptWatch() {
  gCaught = 0;
  ::SetConsoleCtrlHandler(Catch, TRUE);
}

InterruptWatch::~InterruptWatch() { ::SetConsoleCtrlHandler(Catch, FALSE); }

bool InterruptWatch::caught() const { return gCaught.load() != 0; }

int InterruptWatch::exitStatus() const { return 128 + gCaught.load(); }

}  // namespace qz
