// The runtime error box.
#include "app/runtime_error_box.h"

#include <QObject>

#include "app/desktop_services.h"
#include "app/on_window_thread.h"
#include "app/qt_text.h"
#include "ui/runtime_error.h"

namespace qz {

// Puts a fixed heading and an empty line before the message, which is converted from the local
// code page.
QString RuntimeErrorText(const std::string& message) {
  return QStringLiteral("运行时错误!\n\n") + ToQString(message);
}

}  // namespace qz
