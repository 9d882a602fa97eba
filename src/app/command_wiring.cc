// The click handlers of the main window.
#include "app/command_wiring.h"

#include "app/exit_sequence.h"
#include "app/locked_album_prompt.h"
#include "app/main_window.h"
#include "app/main_window_template.h"
#include "app/save_folder.h"
#include "engine/engine.h"
#include "engine/secrets.h"

namespace qz {

void WindowCommands::login() { window_.engine().login(window_.loginRequest()); }

void WindowCommands::quit() { QuitCommand(window_); }

void WindowCommands::listAlbums() { window_.engine().requestAlbumList(window_.albumListRequest()); }

void WindowCommands::chooseSaveFolder() { ChooseSaveFolder(window_); }

void WindowCommands::download() {
  // A click while a run goes is refused by the run: no dialog for it.
  if (window_.engine().downloading()) return;
  DownloadRequest request = window_.downloadRequest();
  AskLockedAlbums(window_, &request);
  window_.engine().download(request);
  for (auto& entry : request.answers) WipeText(&entry.second);
}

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
