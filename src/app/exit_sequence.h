// The two ways out of the program: the close box / Escape, and "退出".
#pragma once

namespace qz {

class MainWindow;

/// Handler of control ID 2 (close box, Escape): the exit sequence with the
/// advertisement page.
void CloseCommand(MainWindow& window);
/// Click handler of button 1007 "退出": the exit sequence without it.
void QuitCommand(MainWindow& window);
/// Stops the window's engine's workers, asks about the blog (opens it on
/// Yes), opens the advertisement page when asked to, and ends the process
/// with code 0 (its own id: never another instance of the program that
/// happens to share its file name). Returns only when the window's desktop
/// services do not end the process (tests).
void ExitSequence(MainWindow& window, bool withAdvertPage);

}  // namespace qz
