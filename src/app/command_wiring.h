// The click handlers of the main window by control ID.
#pragma once

#include <vector>

namespace qz {

class MainWindow;

/// What the buttons of one window do: each fills its request from the
/// window's fields at the click and hands it to the window's engine.
class WindowCommands {
 public:
  explicit WindowCommands(MainWindow& window) : window_(window) {}
  void login();
  void quit();
  void listAlbums();
  void chooseSaveFolder();
  void download();

 private:
  MainWindow& window_;
};

/// One control ID and the command its click runs.
struct CommandBinding {
  int id;
  void (WindowCommands::*handler)();
};

/// The wiring: 1006 login, 1007 quit, 1011 album list, 1015 folder chooser,
/// 1018 download.
const std::vector<CommandBinding>& MainWindowCommands();

}  // namespace qz
