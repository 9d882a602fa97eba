// WorkerPool: a dispatcher thread pairs idle slots with posted parameters and
// hands each pair to whichever worker waits on the run's WorkQueue.
//
// A worker that finishes a job keeps its slot for the next pending parameter
// if there is one, so a busy pool needs the dispatcher only to wake idle
// slots. Either way the oldest parameter goes first and at most threadCount
// jobs run at once.
//
// Workers started on demand: each post counts one parameter outstanding
// until its job has finished, and makes a worker while fewer workers than
// outstanding parameters exist, up to threadCount. Every outstanding
// parameter then has a thread to run on, as when all were made at start.
//
// Every start builds a fresh Run, owned jointly by the pool and by the run's
// threads. stop detaches the pool from its Run first, so a worker abandoned
// in a long job finishes against its own, finished run and never reaches the
// next one's lists or queues.
#include "pool/worker_pool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <vector>

#include "pool/completion_queue.h"
#include "pool/locked_list.h"
#include "pool/native_thread.h"

namespace qz {
namespace {

constexpr uint32_t kExitBytes = 0xFFFFFFFF;  // ExitMarker
constexpr uint32_t kHandOutBytes = 1;
constexpr uint32_t kSignalBytes = 2;  // "a parameter or a slot is waiting"

constexpr int kDefaultThreadCount = 5;
constexpr int kDefaultStackSize = 1048576;

/// The zero-filled block that tags packets; never used for I/O.
struct CompletionBlock {
  unsigned char bytes[32] = {};
};

/// One worker thread of a run. inJob and ended are guarded by Run::threadsMutex.
struct WorkerThread {
  pthread_t handle{};
  bool started = false;
  bool inJob = false;
  bool ended = false;
};

/// One slot: the token a hand-out names by its key.
struct WorkerRecord {
  CompletionBlock block;
  int slot = 0;
  ThreadHandle thread = nullptr;
  JobRoutine job = nullptr;
  int param = 0;  // written by the dispatcher before the hand-out is posted
};

int RaisedOrDefault(std::optional<int> value, int fallback, int minimum) {
  if (!value) return fallback;
  return std::max(*value, minimum);
}

}  // namespace

struct WorkerPool::Run : std::enable_shared_from_this<WorkerPool::Run> {
  JobRoutine job = nullptr;
  IdleRoutine beforeIdle = nullptr;
  int threadCount = 0;
  int stackSize = 0;
  std::vector<WorkerRecord> workers;  // workers[slot - 1]
  std::vector<WorkerThread> threads;  // threads[slot - 1], the one made for it
  CompletionBlock stopBlock;
  CompletionQueue workQueue;
  CompletionQueue signalQueue;
  LockedList idleWorkers;
  LockedList pendingParams;
  std::atomic<bool> running{false};
  std::atomic<bool> signalled{false};
  bool onDemand = false;
  std::atomic<int> outstanding{0};  // on demand: parameters posted, jobs not finished
  std::atomic<int> made{0};         // worker threads made; written under threadsMutex
  bool growthFailed = false;        // guarded by threadsMutex: a thread could not be made
  pthread_t dispatcher{};
  bool hasDispatcher = false;

  std::mutex threadsMutex;
  std::condition_variable threadEnded;
  int liveWorkers = 0;  // guarded by threadsMutex
  bool sealed = false;  // guarded by threadsMutex: no job may start any more

  void signal();
  bool startWorker(int slot);
  void growFor(int wanted);
  void dispatcherLoop();
  void handOutAll();
  void workerLoop(WorkerThread* self);
  bool serveSlot(WorkerThread* self, WorkerRecord& record);
  bool enterJob(WorkerThread* self);
  void leaveJob(WorkerThread* self);
  void workerEnded(WorkerThread* self);
  void waitForWorkers(std::optional<int> waitSeconds);
  void endThreads();
  void shutdown(std::optional<int> waitSeconds);
};

// Wakes the dispatcher unless a wake-up is already on its way. The flag is
// cleared by the dispatcher before it looks at the lists, so a push that it
// does not see always sends a new wake-up.
void WorkerPool::Run::signal() {
  if (!signalled.exchange(true)) signalQueue.post({kSignalBytes, 0, nullptr});
}

// Makes the worker of threads[slot - 1], which holds the run as long as it
// lives. Call with threadsMutex held.
bool WorkerPool::Run::startWorker(int slot) {
  WorkerThread* thread = &threads[slot - 1];
  ++liveWorkers;
  thread->started =
      StartNativeThread([run = shared_from_this(), thread] { run->workerLoop(thread); },
                        static_cast<size_t>(stackSize), &thread->handle);
  if (!thread->started) {
    --liveWorkers;
    return false;
  }
  made.fetch_add(1);
  return true;
}

// On demand: makes workers until there are as many as wanted (at most
// threadCount); none once the run is stopping.
void WorkerPool::Run::growFor(int wanted) {
  wanted = std::min(wanted, threadCount);
  if (made.load() >= wanted) return;
  std::lock_guard<std::mutex> lock(threadsMutex);
  while (!sealed && !growthFailed && running.load() && made.load() < wanted) {
    growthFailed = !startWorker(made.load() + 1);
  }
}

void WorkerPool::Run::dispatcherLoop() {
  CompletionPacket packet;
  while (running.load()) {
    if (!signalQueue.wait(&packet) || packet.bytes == kExitBytes) return;
    signalled.store(false);
    handOutAll();
  }
}

// Hands out every pair of an idle slot and a pending parameter, oldest
// parameter first. Only this thread pops IdleWorkers; a worker that has just
// finished may take from PendingParams too, so a count may have shrunk.
void WorkerPool::Run::handOutAll() {
  for (;;) {
    int pairs = std::min(idleWorkers.count(), pendingParams.count());
    if (pairs == 0) return;
    for (int i = 0; i < pairs; ++i) {
      if (!running.load()) return;
      int32_t slot = 0;
      int32_t param = 0;
      idleWorkers.popFront(&slot);
      if (!pendingParams.popFront(&param)) {  // a worker that kept its slot took it
        idleWorkers.pushFront(slot);
        break;
      }
      WorkerRecord& record = workers[slot - 1];
      record.param = param;
      workQueue.post({kHandOutBytes, static_cast<uintptr_t>(slot), &record.block});
    }
  }
}

void WorkerPool::Run::workerLoop(WorkerThread* self) {
  CompletionPacket packet;
  while (running.load()) {
    if (!workQueue.wait(&packet) || packet.bytes == kExitBytes) break;
    if (packet.key < 1 || packet.key > workers.size()) continue;
    if (!enterJob(self)) break;
    if (!serveSlot(self, workers[packet.key - 1])) break;
    idleWorkers.pushBack(static_cast<int32_t>(packet.key));
    signal();
  }
  workerEnded(self);
}

// Runs the slot's job, then keeps the slot for the oldest pending parameter
// while there is one: the hand-out the dispatcher would make, without the
// round trip through it. With none, runs beforeIdle and looks once more.
// False when the run stopped (the slot is not returned then).
bool WorkerPool::Run::serveSlot(WorkerThread* self, WorkerRecord& record) {
  for (;;) {
    record.job(record.slot, record.thread, record.param);
    if (onDemand) outstanding.fetch_sub(1);
    leaveJob(self);
    if (!running.load()) return false;
    int32_t next = 0;
    if (!pendingParams.popFront(&next)) {
      if (!beforeIdle) return true;
      if (!enterJob(self)) return false;
      beforeIdle(record.slot);
      leaveJob(self);
      if (!running.load()) return false;
      // What was posted meanwhile is this slot's to take, as above.
      if (!pendingParams.popFront(&next)) return true;
    }
    if (!enterJob(self)) return false;
    record.param = next;
  }
}

bool WorkerPool::Run::enterJob(WorkerThread* self) {
  std::lock_guard<std::mutex> lock(threadsMutex);
  if (sealed) return false;
  self->inJob = true;
  return true;
}

void WorkerPool::Run::leaveJob(WorkerThread* self) {
  std::lock_guard<std::mutex> lock(threadsMutex);
  self->inJob = false;
}

void WorkerPool::Run::workerEnded(WorkerThread* self) {
  std::lock_guard<std::mutex> lock(threadsMutex);
  self->ended = true;
  --liveWorkers;
  threadEnded.notify_all();
}

void WorkerPool::Run::waitForWorkers(std::optional<int> waitSeconds) {
  std::unique_lock<std::mutex> lock(threadsMutex);
  auto allEnded = [this] { return liveWorkers == 0; };
  if (!waitSeconds || *waitSeconds < 0) {
    threadEnded.wait(lock, allEnded);
  } else {
    threadEnded.wait_for(lock, std::chrono::seconds(*waitSeconds), allEnded);
  }
}

// Joins every worker that is not inside a job (it ends at once: no job may
// start any more and its queue is closed) and detaches the others, which
// finish their job against this run's state and then end.
void WorkerPool::Run::endThreads() {
  std::vector<bool> abandon(threads.size(), false);
  {
    std::lock_guard<std::mutex> lock(threadsMutex);
    sealed = true;
    for (size_t i = 0; i < threads.size(); ++i) abandon[i] = threads[i].inJob;
  }
  workQueue.close();
  signalQueue.close();
  for (size_t i = 0; i < threads.size(); ++i) {
    if (!threads[i].started) continue;
    if (abandon[i]) {
      pthread_detach(threads[i].handle);
    } else {
      pthread_join(threads[i].handle, nullptr);
    }
  }
}

void WorkerPool::Run::shutdown(std::optional<int> waitSeconds) {
  running.store(false);
  signalQueue.post({kExitBytes, 0, &stopBlock});
  if (hasDispatcher) pthread_join(dispatcher, nullptr);
  hasDispatcher = false;
  for (size_t i = 0; i < workers.size(); ++i) workQueue.post({kExitBytes, 0, &stopBlock});
  waitForWorkers(waitSeconds);
  endThreads();
  pendingParams.remove();
  idleWorkers.remove();
}

WorkerPool::WorkerPool() = default;

WorkerPool::~WorkerPool() { stop(0); }

bool WorkerPool::start(JobRoutine job, std::optional<int> threadCount, StackSize stack,
                       WorkerStart when, IdleRoutine beforeIdle) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (run_) return true;
  auto run = std::make_shared<Run>();
  run->threadCount = RaisedOrDefault(threadCount, kDefaultThreadCount, 1);
  run->stackSize = stack.bytes > 0 ? stack.bytes : kDefaultStackSize;
  run->job = job;
  run->beforeIdle = std::move(beforeIdle);
  run->workers.resize(run->threadCount);
  run->threads.resize(run->threadCount);
  run->running.store(true);
  if (!StartNativeThread([run] { run->dispatcherLoop(); }, 0, &run->dispatcher)) {
    run->running.store(false);
    return false;
  }
  run->hasDispatcher = true;
  run->onDemand = when == WorkerStart::kOnDemand;
  for (int i = 1; i <= run->threadCount; ++i) {
    WorkerRecord& record = run->workers[i - 1];
    record.slot = i;
    record.thread = &run->threads[i - 1];
    record.job = job;
    run->idleWorkers.pushBack(i);
  }
  int made = 0;
  {
    std::lock_guard<std::mutex> lock(run->threadsMutex);
    const int first = run->onDemand ? 1 : run->threadCount;
    for (int i = 1; i <= first; ++i) made += run->startWorker(i) ? 1 : 0;
  }
  // Without a single worker no parameter could ever run: a caller waiting for
  // its tasks would wait forever, so the start fails instead.
  if (made == 0) {
    run->shutdown(0);
    return false;
  }
  run_ = std::move(run);
  return true;
}

void WorkerPool::stop(std::optional<int> waitSeconds) {
  std::shared_ptr<Run> run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run = std::move(run_);
    run_.reset();
  }
  if (run) run->shutdown(waitSeconds);
}

bool WorkerPool::post(int param) {
  std::shared_ptr<Run> run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run = run_;
  }
  if (!run || !run->running.load()) return false;
  if (run->onDemand) run->growFor(run->outstanding.fetch_add(1) + 1);
  run->pendingParams.pushBack(param);
  run->signal();
  return true;
}

int WorkerPool::idleCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return run_ ? run_->idleWorkers.count() : 0;
}

int WorkerPool::pendingCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return run_ ? run_->pendingParams.count() : 0;
}

bool WorkerPool::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return run_ && run_->running.load();
}

}  // namespace qz
