// The control IDs of the main window that code names: the Qt window and
// qzalbum.exe's dialog (resource 1000) number their controls alike.
#pragma once

namespace qz {

enum MainWindowControl : int {
  kDefaultCommand = 1,  // Enter: no handler
  kCancelCommand = 2,   // Escape and the close box
  kLoginNumberEdit = 1004,
  kPasswordEdit = 1005,
  kLoginButton = 1006,
  kQuitButton = 1007,
  kFriendNumberEdit = 1010,
  kAlbumListButton = 1011,
  kSaveFolderEdit = 1014,
  kBrowseButton = 1015,
  kSaveModeCombo = 1017,
  kDownloadButton = 1018,
  kStatusBar = 1020,
  kThreadCountEdit = 1021,
};

}  // namespace qz
