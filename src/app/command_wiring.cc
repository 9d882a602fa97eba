// The click handlers of the main window.
#include "app/command_wiring.h"

#include "app/exit_sequence.h"
#include "app/main_window_template.h"
#include "app/save_folder.h"
#include "catalogue/album_list.h"
#include "download/download_command.h"
#include "login/login_controller.h"

namespace qz {

const std::vector<CommandBinding>& MainWindowCommands() {
  static const std::vector<CommandBinding> bindings = {
      {kLoginButton, LoginCommand},         {kQuitButton, QuitCommand},
      {kAlbumListButton, AlbumListCommand}, {kBrowseButton, ChooseSaveFolder},
      {kDownloadButton, StartDownload},
  };
  return bindings;
}

}  // namespace qz
