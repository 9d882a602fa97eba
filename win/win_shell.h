// What the Windows window asks of the shell and the process services: the
// exit sequence, the folder chooser, the working-set trim, the debug
// privilege.
#pragma once

#include <windows.h>

#include <string>

namespace qz {

class Engine;

/// Button 1007: the exit sequence without the advertisement page.
void QuitCommand(Engine& engine);
/// Close box and Escape: the exit sequence with the advertisement page.
void CloseCommand(Engine& engine);
/// Stops the engine's workers, asks about the blog, opens the pages, ends
/// the process.
[[noreturn]] void ExitSequence(Engine& engine, bool withAdvertPage);
/// Terminates this process, found in a process snapshot by its file name
/// (first 15 bytes, letter case ignored) and its own process id.
void EndOwnProcess();

/// The browse-for-folder dialog owned by owner; the chosen folder's path,
/// empty when cancelled.
std::wstring ChooseFolder(HWND owner);

/// Asks the system to take as many pages as it can from the working set.
void TrimWorkingSet();
/// TrimWorkingSet every 300 ms, forever.
void TrimWorkingSetForever();

/// Enables SeDebugPrivilege in the process token; the result of the
/// adjustment (false on a system not of the NT family).
bool EnableDebugPrivilege();

}  // namespace qz
