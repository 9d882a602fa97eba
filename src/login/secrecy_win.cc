// Keeping the process private on Windows, as far as it goes.
#include <windows.h>

#include "login/secrecy.h"

namespace qz {

// A user's other processes may open this one; Windows has no switch like
// PR_SET_DUMPABLE for a process to refuse them. Crash dialogs (and the dump
// they offer) are turned off; the result says the rest was not done.
bool KeepProcessPrivate() {
  SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
  return false;
}

}  // namespace qz
