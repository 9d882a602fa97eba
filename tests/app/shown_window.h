// The main window as the window tests start it: 96 dpi, over an engine,
// shown.
#pragma once

#include <memory>

#include "app/main_window.h"
#include "app/window_ops.h"
#include "engine/engine.h"

namespace qz::testing {

/// A new main window at 96 dpi over engine (its front end), shown. engine
/// must outlive it.
inline std::unique_ptr<MainWindow> ShownMainWindow(Engine& engine) {
  auto window = std::make_unique<MainWindow>(engine, 96.0);
  window->show();
  return window;
}

}  // namespace qz::testing
