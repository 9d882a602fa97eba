// The exit sequence both windows run: the close box / Escape, and "退出".
#pragma once

namespace qz {

class Engine;

/// What the exit sequence asks of the desktop; each window gives its own.
/// Texts and addresses are UTF-8.
class ExitDesktop {
 public:
  virtual ~ExitDesktop() = default;
  /// A question with Yes and No, no icon, no owner; true for Yes.
  virtual bool askYesNo(const char* text, const char* title) = 0;
  /// Hands an address to the user's default browser; the result is ignored.
  virtual void openAddress(const char* address) = 0;
  /// Ends this process (its own id: never another instance of the program
  /// that happens to share its file name) with exitCode. The real one does
  /// not return; a test's does.
  virtual void endProcess(int exitCode) = 0;
};

/// Stops engine's workers, asks about the blog (opens it on Yes), opens the
/// advertisement page when asked to, and ends the process with code 0.
/// Returns only when desktop does not end the process (tests).
void RunExitSequence(Engine& engine, ExitDesktop& desktop, bool withAdvertPage);

}  // namespace qz
