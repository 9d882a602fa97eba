// Whether the window can be shown at all, asked before Qt starts, so that a
// machine without a display gets a message and a usage status instead of
// Qt's abort.
#pragma once

namespace qz {

/// True unless the Qt platform to be used needs a display server and none
/// is named (DISPLAY for xcb, WAYLAND_DISPLAY for wayland).
bool DisplayNamed();

/// Until the application exists, a fatal message from Qt (no platform
/// plugin could start) prints our own message and ends with status 2.
void GuardPlatformStart();
/// Restores Qt's own message handling.
void EndPlatformGuard();

}  // namespace qz
