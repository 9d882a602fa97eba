// The main window's template (dialog resource 1000): its controls in
// template order, which is also the tab order.
#pragma once

#include <vector>

namespace qz {

enum class ControlKind { kGroupBox, kLabel, kEdit, kButton, kComboBox, kStatusBar };

/// Styles that matter, as bits.
enum ControlStyle : unsigned {
  kPlain = 0,
  kDigitsOnly = 1u << 0,
  kPassword = 1u << 1,
  kCentred = 1u << 2,
};

/// One control: ID, kind, template text (UTF-8), rectangle in dialog units.
struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;
  unsigned style;
};

/// Client size of the main window in dialog units.
inline constexpr int kDialogWidthUnits = 337;
inline constexpr int kDialogHeightUnits = 217;

/// Control IDs of the window (the login's two fields, 1004 and 1005, are
/// named in ui/front_end.h while the login still reads them).
enum MainWindowControl : int {
  kDefaultCommand = 1,  // Enter: no handler
  kCancelCommand = 2,   // Escape and the close box
  kLoginButton = 1006,
  kFriendNumberEdit = 1010,
  kSaveFolderEdit = 1014,
  kSaveModeCombo = 1017,
  kThreadCountEdit = 1021,
  kQuitButton = 1007,
  kAlbumListButton = 1011,
  kBrowseButton = 1015,
  kDownloadButton = 1018,
  kStatusBar = 1020,
};

/// Every control of the template, in template order.
const std::vector<ControlTemplate>& MainWindowTemplate();

}  // namespace qz
