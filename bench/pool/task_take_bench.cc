// The cost of taking the oldest task with 1 000 and with 100 000 queued, and
// the heap a queued photo task holds (counter bytes_per_photo).
//
// The queue is kept at its size: each iteration takes one record and queues
// it again (the pool is not running, so add's wake-up is refused at
// once). The record matches no command and is kept alive by an extra
// reference, so no handler runs and nothing is built inside the loop.
#include <benchmark/benchmark.h>
#include <json-c/json.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "download/download_run.h"
#include "download/task_queue.h"
#include "download/worker_slot.h"

namespace qz {
namespace {

void BM_TakeAndRequeue(benchmark::State& state) {
  DownloadRun run;
  TaskQueue queue(run.pendingTasks);
  json_object* record = json_object_new_object();
  json_object_object_add(record, TaskCommandKey().c_str(), json_object_new_string("bench"));
  int queued = static_cast<int>(state.range(0));
  for (int i = 0; i < queued; ++i) queue.add(json_object_get(record));
  WorkerSlot worker;
  for (auto _ : state) {
    queue.dispatch(worker);
    queue.add(json_object_get(record));
  }
  while (queue.size() > 0) queue.dispatch(worker);
  json_object_put(record);
}
BENCHMARK(BM_TakeAndRequeue)->Arg(1000)->Arg(100000);

// Queues 100 000 photo tasks with a title and an address of the sizes the
// service gives (19 and 110 bytes) and measures the heap they hold: as the
// engine queues them (argument 0) and as json-c records (argument 1).
void BM_QueuedPhotoMemory(benchmark::State& state) {
  DownloadRun run;
  TaskQueue queue(run.pendingTasks);
  constexpr int kPhotos = 100000;
  const std::string address =
      "http://b123.photo.store.qq.com/psb?/V12abcdEFGhij/"
      "pQ3xYz0aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789abcd/b/dFoAAAAAAAAA&bo=gAc4BAAAAAA!";
  double bytesPerPhoto = 0;
  WorkerSlot worker;
  for (auto _ : state) {
    auto folder = std::make_shared<const std::string>("/home/u/QQ/10001/album");
    size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kPhotos; ++i) {
      std::string title = "IMG_20231201_" + std::to_string(100000 + i);
      if (state.range(0) == 0) {
        queue.addPhoto(std::move(title), address + std::to_string(i), std::string(), folder);
      } else {
        queue.add(NewPhotoTask(title, address + std::to_string(i), *folder));
      }
    }
    bytesPerPhoto = static_cast<double>(mallinfo2().uordblks - before) / kPhotos;
    while (queue.size() > 0) queue.dispatch(worker);
  }
  state.counters["bytes_per_photo"] = bytesPerPhoto;
}
BENCHMARK(BM_QueuedPhotoMemory)->Arg(0)->Arg(1)->Iterations(1);

}  // namespace
}  // namespace qz
