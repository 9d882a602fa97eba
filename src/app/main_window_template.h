// The main window's template (dialog resource 1000): its controls in
// template order, which is also the tab order.
#pragma once

#include <vector>

#include "frontend/window_controls.h"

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

/// Every control of the template, in template order.
const std::vector<ControlTemplate>& MainWindowTemplate();

}  // namespace qz
