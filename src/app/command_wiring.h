// The click handlers of the main window by control ID.
#pragma once

#include <vector>

namespace qz {

/// One control ID and the command its click runs.
struct CommandBinding {
  int id;
  void (*handler)();
};

/// The wiring: 1006 login, 1007 quit, 1011 album list, 1015 folder chooser,
/// 1018 download.
const std::vector<CommandBinding>& MainWindowCommands();

}  // namespace qz
