// The exit sequence.
#include "frontend/exit_sequence.h"

#include "engine/engine.h"
#include "frontend/maker_site.h"

namespace qz {

void RunExitSequence(Engine& engine, ExitDesktop& desktop, bool withAdvertPage) {
  engine.shutdown();
  if (desktop.askYesNo("是否进入Brenvik博客?", "了解Brenvik")) desktop.openAddress(kBlogPage);
  if (withAdvertPage) desktop.openAddress(kAdvertPage);
  desktop.endProcess(0);
}

}  // namespace qz
