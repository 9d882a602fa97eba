// The click handlers of the main window.
#include "app/command_wiring.h"

#include "app/exit_sequence.h"
#include "app/main_window.h"
#include "app/main_window_template.h"
#include "app/save_folder.h"
#include "engine/engine.h"

namespace qz {

void WindowCommands::login() { window_.engine().login(window_.loginRequest()); }

void WindowCommands::quit() { QuitCommand(window_); }

void WindowCommands::listAlbums() { window_.engine().requestAlbumList(window_.albumListRequest()); }

void WindowCommands::chooseSaveFolder() { ChooseSaveFolder(window_); }

void WindowCommands::download() { window_.engine().download(window_.downloadRequest()); }

const std::vector<CommandBinding>& MainWindowCommands() {
  static const std::vector<CommandBinding> bindings = {
      {kLoginButton, &WindowCommands::login},
      {kQuitButton, &WindowCommands::quit},
      {kAlbumListButton, &WindowCommands::listAlbums},
      {kBrowseButton, &WindowCommands::chooseSaveFolder},
      {kDownloadButton, &WindowCommands::download},
  };
  return bindings;
}

}  // namespace qz
