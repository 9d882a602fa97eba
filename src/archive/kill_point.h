// KillPoint: a place where the tests end the program as kill -9 would.
//
// The environment variable QZALBUM_KILL_AT="NAME:N" makes the N-th pass
// through KillPoint("NAME") send SIGKILL to this process, so that a test can
// stop a run at an exact instant (a photo linked but not yet recorded, a
// batch half written) and check what the next run makes of it. Without the
// variable a pass costs one load of a flag.
#pragma once

namespace qz {

void KillPoint(const char* name);

}  // namespace qz
