// WorkerSlot: what one worker of a task queue keeps from one task to its
// next.
#pragma once

#include <memory>

namespace qz {

struct FetchedPhoto;

/// The state of one worker: the photo it fetched and has not saved yet
/// (FetchPhoto holds it until the worker's next request is out). The task
/// queue makes one per slot of its pool and hands it to every task that
/// worker runs; a caller that runs tasks on its own thread brings its own.
class WorkerSlot {
 public:
  WorkerSlot();
  /// A photo still held (its run was stopped) is dropped, leaving no file.
  ~WorkerSlot();
  WorkerSlot(const WorkerSlot&) = delete;
  WorkerSlot& operator=(const WorkerSlot&) = delete;

  std::unique_ptr<FetchedPhoto> held;
};

}  // namespace qz
