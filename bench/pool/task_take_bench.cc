// The cost of taking the oldest task with 1 000 and with 100 000 queued.
//
// The queue is kept at its size: each iteration takes one record and queues
// it again (the pool is not running, so QueueTask's wake-up is refused at
// once). The record matches no command and is kept alive by an extra
// reference, so no handler runs and nothing is built inside the loop.
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include "download/download_run.h"
#include "download/task_queue.h"

namespace qz {
namespace {

void BM_TakeAndRequeue(benchmark::State& state) {
  SetTaskHandlers(nullptr);
  json_object* record = json_object_new_object();
  json_object_object_add(record, TaskCommandKey().c_str(), json_object_new_string("bench"));
  int queued = static_cast<int>(state.range(0));
  for (int i = 0; i < queued; ++i) QueueTask(json_object_get(record));
  for (auto _ : state) {
    DispatchTask();
    QueueTask(json_object_get(record));
  }
  while (QueuedTaskCount() > 0) DispatchTask();
  json_object_put(record);
  CurrentRun().PendingTasks = 0;
}
BENCHMARK(BM_TakeAndRequeue)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace qz
