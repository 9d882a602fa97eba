// The end of this process at once, as a kill by the user would end it: no
// destructor, no flush, no handler. One implementation per system.
#pragma once

namespace qz {

/// Ends the process now (SIGKILL on Linux, TerminateProcess on Windows).
[[noreturn]] void EndNowAsKilled();

}  // namespace qz
