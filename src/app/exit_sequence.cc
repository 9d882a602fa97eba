// The exit sequence.
#include "app/exit_sequence.h"

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "engine/engine.h"
#include "frontend/maker_site.h"

namespace qz {

void CloseCommand(MainWindow& window) { ExitSequence(window, true); }

void QuitCommand(MainWindow& window) { ExitSequence(window, false); }

void ExitSequence(MainWindow& window, bool withAdvertPage) {
  window.engine().downloader().tasks().pool().stop(0);
  DesktopServices& desktop = window.desktop();
  if (desktop.askYesNo(QStringLiteral("是否进入Brenvik博客?"), QStringLiteral("了解Brenvik"))) {
    desktop.openAddress(QString::fromUtf8(kBlogPage));
  }
  if (withAdvertPage) desktop.openAddress(QString::fromUtf8(kAdvertPage));
  desktop.endProcess(0);
}

}  // namespace qz
