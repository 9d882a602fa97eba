// WorkerPool: a fixed number of worker threads (made at start, or as work
// comes) fed through a dispatcher.
//
// Callers post 32-bit parameters; the dispatcher pairs each with an idle
// slot (oldest parameter first) and hands it to whichever worker thread is
// waiting. Slots are tokens: at most threadCount jobs run at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace qz {

/// Opaque handle of a worker thread, as the job routine receives it.
using ThreadHandle = const void*;
/// Runs on a worker thread; the result is ignored. It may carry its owner
/// (a lambda holding a pointer), so that each pool serves its own queue.
using JobRoutine = std::function<int(int slot, ThreadHandle thread, int param)>;
/// Stack size of each worker thread in bytes; 0 or below gives 1 MiB.
struct StackSize {
  int bytes = 0;
};
/// Runs on a worker that has finished its job and found no parameter
/// pending, before it waits for the next one: work the thread put off ends
/// here at the latest. It is given the slot the worker still holds (as its
/// jobs were), or takes nothing.
class IdleRoutine {
 public:
  IdleRoutine() = default;
  IdleRoutine(std::nullptr_t) {}  // NOLINT: null as "none", as for a std::function
  template <typename F, std::enable_if_t<std::is_invocable_v<F&, int>, int> = 0>
  IdleRoutine(F routine) : routine_(std::move(routine)) {}  // NOLINT: a callable converts
  template <typename F,
            std::enable_if_t<!std::is_invocable_v<F&, int> && std::is_invocable_v<F&>, int> = 0>
  IdleRoutine(F routine)  // NOLINT: a callable converts
      : routine_([routine = std::move(routine)](int) mutable { routine(); }) {}

  explicit operator bool() const { return static_cast<bool>(routine_); }
  void operator()(int slot) const { routine_(slot); }

 private:
  std::function<void(int slot)> routine_;
};
/// When the worker threads are made: all at start, or one at start and the
/// others as parameters are posted, never more than the parameters posted
/// and not yet finished (a run of one task then makes one worker).
enum class WorkerStart { kAtOnce, kOnDemand };

class WorkerPool {
 public:
  WorkerPool();
  /// Stops a running pool with a wait of 0 seconds.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Starts the dispatcher and threadCount workers (5 when omitted, raised
  /// to 1 when below), all at once or on demand; either way threadCount
  /// slots are idle. True at once when running. beforeIdle (may be null)
  /// counts as part of the job for stop's wait.
  bool start(JobRoutine job, std::optional<int> threadCount = {}, StackSize stack = {},
             WorkerStart when = WorkerStart::kAtOnce, IdleRoutine beforeIdle = nullptr);
  /// Stops the pool, waiting at most waitSeconds for busy workers (omitted or
  /// -1: without limit). A worker still in its job then is abandoned: it
  /// finishes and ends without touching the pool again.
  void stop(std::optional<int> waitSeconds = {});
  /// Queues one parameter; false when the pool is not running.
  bool post(int param);
  /// Slots free to take a parameter (0 when not running).
  int idleCount();
  /// Parameters posted and not yet handed out (0 when not running).
  int pendingCount();
  /// True between a successful start and the next stop.
  bool running() const;

 private:
  struct Run;
  // The current run's state, shared with that run's threads so that a worker
  // abandoned by stop only ever touches its own run. Null when stopped.
  std::shared_ptr<Run> run_;  // guarded by mutex_
  mutable std::mutex mutex_;
};

}  // namespace qz
