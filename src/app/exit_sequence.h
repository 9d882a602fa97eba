// The two ways out of the program: the close box / Escape, and "退出".
#pragma once

namespace qz {

class Engine;

/// Handler of control ID 2 (close box, Escape): the exit sequence with the
/// advertisement page.
void CloseCommand(Engine& engine);
/// Click handler of button 1007 "退出": the exit sequence without it.
void QuitCommand(Engine& engine);
/// Stops the engine's workers, asks about the blog (opens it on Yes), opens
/// the advertisement page when asked to, and ends the process with code 0.
/// Returns only when the desktop services do not end the process (tests).
void ExitSequence(Engine& engine, bool withAdvertPage);
/// Ends this process itself, by its own id: never another instance of the
/// program that happens to share its file name.
void EndOwnProcess();

}  // namespace qz
