// Keeping the password and the session out of places others can read:
// freed memory, core dumps, other processes.
#pragma once

#include "facilities/erase_secret.h"  // WipeText

namespace qz {

/// From now on the process writes no core dump and other processes of the
/// user cannot attach to it or read its memory (PR_SET_DUMPABLE 0). Call
/// once a password or session cookie is held. False when the system refused.
bool KeepProcessPrivate();

}  // namespace qz
