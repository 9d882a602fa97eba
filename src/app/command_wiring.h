// The click handlers of the main window by control ID.
#pragma once

#include <vector>

namespace qz {

class LoginService;
class MainWindow;

/// One control ID and the command its click runs.
struct CommandBinding {
  int id;
  void (*handler)();
};

/// The wiring: 1007 quit, 1011 album list, 1015 folder chooser, 1018
/// download. The login button goes to a login service (BindLoginCommand).
const std::vector<CommandBinding>& MainWindowCommands();

/// Wires 1006 "登 录" of window to login: each click hands it the number and
/// password the window's edits hold at that moment. login must outlive the
/// window's handlers.
void BindLoginCommand(MainWindow& window, LoginService& login);

}  // namespace qz
