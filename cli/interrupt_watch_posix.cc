// InterruptWatch on Linux: sigaction handlers that store the signal number.
#include "cli/interrupt_watch.h"

#include <signal.h>

namespace qz {
namespace {

// A handler may touch nothing else.
volatile sig_atomic_t gCaught = 0;
struct sigaction gSavedInt, gSavedTerm;

void Catch(int signal) {
  if (gCaught == 0) {
    gCaught = signal;
    return;
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

InterruptWatch::InterruptWatch() {
  gCaught = 0;
  struct sigaction action {};
  action.sa_handler = Catch;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &gSavedInt);
  ::sigaction(SIGTERM, &action, &gSavedTerm);
}

InterruptWatch::~InterruptWatch() {
  ::sigaction(SIGINT, &gSavedInt, nullptr);
  ::sigaction(SIGTERM, &gSavedTerm, nullptr);
}

bool InterruptWatch::caught() const { return gCaught != 0; }

int InterruptWatch::exitStatus() const { return 128 + gCaught; }

}  // namespace qz
