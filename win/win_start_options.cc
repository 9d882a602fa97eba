// The window's fields from the parsed command line.
#include "win/win_start_options.h"

#include "frontend/window_controls.h"
#include "text/shown_path.h"
#include "win/win_text.h"
#include "win/win_window.h"

namespace qz {

void ApplyStartOptions(const ParsedCommandLine& parsed, WinWindow* window) {
  HWND dialog = window->handle();
  if (parsed.has("out"))
    SetDlgItemTextW(dialog, kSaveFolderEdit, WideFromUtf8(ShownPath(parsed.value("out"))).c_str());
  if (parsed.has("threads"))
    SetDlgItemTextW(dialog, kThreadCountEdit, WideFromUtf8(parsed.value("threads")).c_str());
  if (parsed.has("names")) {
    SendDlgItemMessageW(dialog, kSaveModeCombo, CB_SETCURSEL,
                        parsed.value("names") == "random" ? 1 : 0, 0);
  }
  window->setMetadata(!parsed.has("no-metadata"));
  window->setGallery(!parsed.has("no-gallery"));
}

}  // namespace qz
