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

// FALSE hands the event on to the system's handler, which ends the process.
BOOL WINAPI Catch(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  return gCaught.compare_exchange_strong(none, event == CTRL_C_EVENT ? SIGINT : SIGTERM) ? TRUE
                                                                                         : FALSE;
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
