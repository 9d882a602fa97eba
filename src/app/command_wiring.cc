// The click handlers of the main window.
#include "app/command_wiring.h"

#include "app/exit_sequence.h"
#include "app/main_window.h"
#include "app/main_window_template.h"
#include "app/save_folder.h"
#include "catalogue/album_list.h"
#include "download/download_command.h"
#include "login/window_login.h"

namespace qz {

const std::vector<CommandBinding>& MainWindowCommands() {
  static const std::vector<CommandBinding> bindings = {
      {kQuitButton, QuitCommand},
      {kAlbumListButton, AlbumListCommand},
      {kBrowseButton, ChooseSaveFolder},
      {kDownloadButton, StartDownload},
  };
  return bindings;
}

void BindLoginCommand(MainWindow& window, LoginService& login) {
  window.registerCommand(kLoginButton, [&window, &login] {
    login.loginCommand(LoginRequestFrom(window.windowOps()));
  });
}

}  // namespace qz
