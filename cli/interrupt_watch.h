// Ctrl-C and SIGTERM during a wait of the command line: caught as a flag, so
// that the wait ends by its normal path and removes what it made.
#pragma once

namespace qz {

/// While one lives, SIGINT and SIGTERM (on Windows Ctrl-C and Ctrl-Break)
/// only set a flag; a second one ends the process as it would have without
/// the watch (for a wait that does not end soon enough). The earlier
/// handling comes back when it goes. One at a time.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  /// True once an interrupt came.
  bool caught() const;
  /// The exit status of the interrupt: 128 + its signal number (130 for
  /// SIGINT, 143 for SIGTERM), as a shell reports a process it ended.
  int exitStatus() const;
};

}  // namespace qz
