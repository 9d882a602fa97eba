// The display check before the window starts.
#include "app/display_check.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qz {
namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

QtMessageHandler g_previous = nullptr;

void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (g_previous != nullptr) g_previous(type, context, message);
    return;
  }
  std::fprintf(stderr, "qzalbum: cannot open the window: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace

bool DisplayNamed() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool chosen = platform != nullptr && *platform != '\0';
  // Without a choice Qt tries wayland when it is named, else xcb.
  const bool needsServer = !chosen || std::strstr(platform, "xcb") != nullptr ||
                           std::strstr(platform, "wayland") != nullptr;
  return !needsServer || Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

void GuardPlatformStart() { g_previous = qInstallMessageHandler(OnStartMessage); }

void EndPlatformGuard() { qInstallMessageHandler(g_previous); }

}  // namespace qz
