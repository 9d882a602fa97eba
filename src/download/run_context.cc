// The run's shared end of a task, and whether a photo may be held.
#include "download/run_context.h"

#include <thread>

#include "download/download_run.h"
#include "download/task_queue.h"
#include "ui/engine_events.h"

namespace qz {

void RunContext::endTask() {
  // Counted while it ends: the run waits for no task left and none ending,
  // so neither this context nor the front end goes while a wake is under way.
  ++ending;
  if (--run.pendingTasks == 0) events.wake();
  --ending;
}

void RunContext::waitForEndings() const {
  while (ending.load() > 0) std::this_thread::yield();
}

bool RunContext::mayHoldPhoto() { return settings.mayHold && tasks.size() > 0; }

}  // namespace qz
