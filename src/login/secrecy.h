// Keeping the password and the session out of places others can read: the
// environment, freed memory, core dumps.
#pragma once

#include <string>

#include "facilities/erase_secret.h"  // WipeText

namespace qz {

/// The value of the environment variable name, then its bytes zeroed in
/// place and the variable removed, so that /proc/PID/environ no longer
/// shows it. Empty when it is not set. Call before other threads run or
/// while none reads the environment.
std::string TakeEnvironmentSecret(const char* name);

/// From now on the process writes no core dump and other processes of the
/// user cannot attach to it or read its memory (PR_SET_DUMPABLE 0). Call
/// once a password or session cookie is held. False when the system refused.
bool KeepProcessPrivate();

}  // namespace qz
