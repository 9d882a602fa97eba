// The main window as the window tests start it: 96 dpi, installed as the
// core's front end, shown.
#pragma once

#include <memory>

#include "app/main_window.h"
#include "ui/front_end.h"

namespace qz::testing {

/// A new main window at 96 dpi, installed as the front end and shown.
inline std::unique_ptr<MainWindow> ShownMainWindow() {
  auto window = std::make_unique<MainWindow>(96.0);
  InstallFrontEnd(&window->windowOps(), &window->tableOps());
  window->show();
  return window;
}

}  // namespace qz::testing
