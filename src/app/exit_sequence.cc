// The exit sequence.
#include "app/exit_sequence.h"

#include "app/desktop_services.h"
#include "download/task_queue.h"
#include "pool/worker_pool.h"
#include "ui/maker_site.h"

namespace qz {

void CloseCommand() { ExitSequence(true); }

void QuitCommand() { ExitSequence(false); }

void ExitSequence(bool withAdvertPage) {
  TaskPool().stop(0);
  DesktopServices& desktop = Desktop();
  if (desktop.askYesNo(QStringLiteral("是否进入Brenvik博客?"), QStringLiteral("了解Brenvik"))) {
    desktop.openAddress(QString::fromUtf8(kBlogPage));
  }
  if (withAdvertPage) desktop.openAddress(QString::fromUtf8(kAdvertPage));
  EndOwnProcess();
}

void EndOwnProcess() { Desktop().endProcess(0); }

}  // namespace qz
