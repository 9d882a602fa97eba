// The exit sequence.
#include "app/exit_sequence.h"

#include "app/desktop_services.h"
#include "app/maker_site.h"
#include "engine/engine.h"

namespace qz {

void CloseCommand(Engine& engine) { ExitSequence(engine, true); }

void QuitCommand(Engine& engine) { ExitSequence(engine, false); }

void ExitSequence(Engine& engine, bool withAdvertPage) {
  engine.downloader().tasks().pool().stop(0);
  DesktopServices& desktop = Desktop();
  if (desktop.askYesNo(QStringLiteral("是否进入Brenvik博客?"), QStringLiteral("了解Brenvik"))) {
    desktop.openAddress(QString::fromUtf8(kBlogPage));
  }
  if (withAdvertPage) desktop.openAddress(QString::fromUtf8(kAdvertPage));
  EndOwnProcess();
}

void EndOwnProcess() { Desktop().endProcess(0); }

}  // namespace qz
