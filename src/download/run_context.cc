// The run's shared end of a task, and whether a photo may be held.
#include "download/run_context.h"

#include "download/download_run.h"
#include "download/task_queue.h"
#include "ui/engine_events.h"

namespace qz {

void RunContext::endTask() {
  if (--run.pendingTasks == 0) events.wake();
}

bool RunContext::mayHoldPhoto() { return settings.mayHold && tasks.size() > 0; }

}  // namespace qz
