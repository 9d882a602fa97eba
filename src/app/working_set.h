// Working-set trimming and the debug privilege of the start-up.
#pragma once

namespace qz {

/// Gives the heap's free pages back to the system (glibc malloc_trim(0)).
/// Failures are ignored.
void TrimWorkingSet();

/// Body of the trimming thread: trims every 300 ms; never returns.
[[noreturn]] void TrimLoop();

/// Starts TrimLoop on a detached thread. The program start calls it once.
void StartTrimmingThread();

/// The debug privilege of the NT family. This is not that family: returns
/// false and touches nothing.
bool EnableDebugPrivilege();

}  // namespace qz
