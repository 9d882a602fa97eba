// WorkerPool: defaults and raises, concurrency limit and hand-out order,
// posting from a job, workers made on demand, stop and restart, abandoned
// workers, stack size.
#include "pool/worker_pool.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace qz {
namespace {

using std::chrono::seconds;

/// What the jobs of a test saw; jobs are plain routines, so they reach it
/// through one global pointer set by the fixture.
struct Probe {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> params;  // in the order the jobs began
  std::vector<int> slots;
  std::vector<const void*> threads;
  int running = 0;
  int maxRunning = 0;
  int permits = 0;  // jobs that BlockingJob lets finish
  bool blocking = false;
  std::vector<size_t> stackSizes;

  /// Waits (bounded, so that a broken pool fails instead of hanging).
  template <class Pred>
  bool waitFor(Pred pred) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, seconds(20), pred);
  }
};

Probe* probe = nullptr;

void Begin(int slot, ThreadHandle thread, int param) {
  std::lock_guard<std::mutex> lock(probe->mutex);
  probe->params.push_back(param);
  probe->slots.push_back(slot);
  probe->threads.push_back(thread);
  probe->maxRunning = std::max(probe->maxRunning, ++probe->running);
  probe->changed.notify_all();
}

void End() {
  std::lock_guard<std::mutex> lock(probe->mutex);
  --probe->running;
  probe->changed.notify_all();
}

int RecordingJob(int slot, ThreadHandle thread, int param) {
  Begin(slot, thread, param);
  End();
  return 0;
}

/// Runs until the test hands out a permit.
int BlockingJob(int slot, ThreadHandle thread, int param) {
  Begin(slot, thread, param);
  {
    std::unique_lock<std::mutex> lock(probe->mutex);
    probe->changed.wait(lock, [] { return probe->permits > 0; });
    --probe->permits;
  }
  End();
  return 0;
}

int CountThreads() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
    closedir(dir);
  }
  return count;
}

/// The thread count once it has held still for 10 ms (bounded at 2 s): a
/// thread just joined may still be listed for a moment, and counting it
/// would make the count taken before a start one too high.
int SettledThreadCount() {
  int count = CountThreads();
  for (int still = 0, i = 0; still < 10 && i < 2000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int now = CountThreads();
    still = now == count ? still + 1 : 0;
    count = now;
  }
  return count;
}

/// Polls (bounded) until the process has `expected` threads; a thread that
/// was joined may still be listed for a moment.
/// True once no more than `expected` threads remain: none was left behind.
/// (A thread of the test set-up may still be ending when `expected` is read.)
bool ThreadCountBecomes(int expected) {
  for (int i = 0; i < 20000; ++i) {
    if (CountThreads() <= expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class WorkerPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = &state;
    // Sanitizers start a helper thread with the first thread made; make one
    // now so that thread counts taken in the tests stay fixed.
    std::thread([] {}).join();
  }
  void TearDown() override {
    release(1000);
    pool.stop();
  }
  void release(int jobs) {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.permits += jobs;
    state.changed.notify_all();
  }
  size_t startedCount() {
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.params.size();
  }
  bool waitStarted(size_t n) {
    return state.waitFor([&] { return state.params.size() >= n; });
  }
  bool waitIdle() {
    for (int i = 0; i < 20000; ++i) {
      bool quiet = false;
      {
        std::lock_guard<std::mutex> lock(state.mutex);
        quiet = state.running == 0;
      }
      if (quiet && pool.pendingCount() == 0 && pool.idleCount() == idleWanted) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  Probe state;
  WorkerPool pool;
  int idleWanted = 0;
};

TEST_F(WorkerPoolTest, ThreadCountDefaultsAndRaises) {
  struct Case {
    std::optional<int> threads;
    int slots;
  } cases[] = {{std::nullopt, 5}, {0, 1}, {-3, 1}, {1, 1}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threads ? *c.threads : 999);
    int before = SettledThreadCount();
    ASSERT_TRUE(pool.start(&RecordingJob, c.threads));
    EXPECT_TRUE(pool.running());
    EXPECT_EQ(pool.idleCount(), c.slots);
    EXPECT_EQ(CountThreads(), before + c.slots + 1);  // workers and the dispatcher
    pool.stop(0);
    EXPECT_FALSE(pool.running());
    EXPECT_TRUE(ThreadCountBecomes(before));
  }
}

TEST_F(WorkerPoolTest, StartOnRunningPoolKeepsItsThreadsAndJob) {
  ASSERT_TRUE(pool.start(&RecordingJob, 3));
  int threads = CountThreads();
  EXPECT_TRUE(pool.start(&BlockingJob, 8, StackSize{1}));
  EXPECT_EQ(pool.idleCount(), 3);
  EXPECT_EQ(CountThreads(), threads);
  ASSERT_TRUE(pool.post(42));
  ASSERT_TRUE(waitStarted(1));  // RecordingJob: it does not block
  idleWanted = 3;
  EXPECT_TRUE(waitIdle());
}

TEST_F(WorkerPoolTest, AtMostThreadCountAtOnceInPostingOrder) {
  ASSERT_TRUE(pool.start(&BlockingJob, 3));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(pool.post(i));
  ASSERT_TRUE(waitStarted(3));
  EXPECT_EQ(startedCount(), 3u);
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    EXPECT_EQ(std::set<int>(state.params.begin(), state.params.end()), (std::set<int>{0, 1, 2}));
  }
  // Each finished job frees one slot, which takes the oldest pending parameter.
  for (size_t next = 3; next < 10; ++next) {
    release(1);
    ASSERT_TRUE(waitStarted(next + 1));
    std::lock_guard<std::mutex> lock(state.mutex);
    EXPECT_EQ(state.params[next], static_cast<int>(next));
  }
  release(3);
  idleWanted = 3;
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(state.params.size(), 10u);
  EXPECT_EQ(state.maxRunning, 3);
  std::set<int> slots(state.slots.begin(), state.slots.end());
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3}));
}

WorkerPool* postingPool = nullptr;
bool postedRanMeanwhile = false;  // written by the job of parameter 0

/// Parameter 0 posts 1 and 2 and waits, still running, until both have run.
int PostingJob(int slot, ThreadHandle thread, int param) {
  Begin(slot, thread, param);
  if (param == 0) {
    postingPool->post(1);
    postingPool->post(2);
    postedRanMeanwhile =
        probe->waitFor([] { return probe->params.size() == 3 && probe->running == 1; });
  }
  End();
  return 0;
}

TEST_F(WorkerPoolTest, JobThatPostsSeesItsParametersRunElsewhere) {
  postingPool = &pool;
  for (WorkerStart when : {WorkerStart::kAtOnce, WorkerStart::kOnDemand}) {
    SCOPED_TRACE(when == WorkerStart::kAtOnce ? "at once" : "on demand");
    state.params.clear();
    state.slots.clear();
    postedRanMeanwhile = false;
    ASSERT_TRUE(pool.start(&PostingJob, 3, StackSize{}, when));
    ASSERT_TRUE(pool.post(0));
    idleWanted = 3;
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(state.params.size(), 3u);
    EXPECT_TRUE(postedRanMeanwhile);  // 1 and 2 ran and ended while 0 still ran
    EXPECT_NE(state.slots[1], state.slots[0]);
    EXPECT_NE(state.slots[2], state.slots[0]);
    pool.stop(0);
  }
}

// On demand, a pool makes a worker for each parameter waiting or running,
// up to its thread count: all of them run at once, as with every worker
// made at start, and jobs one after another keep to one worker.
TEST_F(WorkerPoolTest, OnDemandMakesAWorkerPerJobUpToTheCount) {
  struct Case {
    int threads;
    int jobs;  // posted at once, each blocking until released
    int workers;
  } cases[] = {{4, 0, 1}, {4, 1, 1}, {4, 3, 3}, {4, 4, 4}, {4, 9, 4}, {1, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.jobs) + " jobs");
    state.params.clear();
    state.maxRunning = 0;
    int before = SettledThreadCount();
    ASSERT_TRUE(pool.start(&BlockingJob, c.threads, StackSize{}, WorkerStart::kOnDemand));
    EXPECT_EQ(pool.idleCount(), c.threads);
    for (int i = 0; i < c.jobs; ++i) ASSERT_TRUE(pool.post(i));
    const size_t atOnce = static_cast<size_t>(std::min(c.jobs, c.threads));
    ASSERT_TRUE(waitStarted(atOnce));
    EXPECT_EQ(CountThreads(), before + c.workers + 1);  // and the dispatcher
    release(c.jobs);
    ASSERT_TRUE(waitStarted(static_cast<size_t>(c.jobs)));
    idleWanted = c.threads;
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(state.maxRunning, static_cast<int>(atOnce));
    // Finished jobs free their workers for the next ones: no more are made.
    for (int i = 0; i < 5; ++i) {
      release(1);
      ASSERT_TRUE(pool.post(100 + i));
      ASSERT_TRUE(waitIdle());
    }
    EXPECT_EQ(CountThreads(), before + c.workers + 1);
    pool.stop(0);
    EXPECT_TRUE(ThreadCountBecomes(before));
  }
}

// A worker runs the idle routine once no parameter waits, not between jobs
// that follow each other, and on its own thread; what the routine posts is
// still taken.
TEST_F(WorkerPoolTest, IdleRoutineRunsWhenAWorkerRunsOutOfWork) {
  std::vector<size_t> startedAtIdle;  // jobs begun when the routine ran
  std::set<std::thread::id> jobThreads, idleThreads;
  bool postFromIdle = true;
  auto job = [&](int slot, ThreadHandle thread, int param) {
    jobThreads.insert(std::this_thread::get_id());
    return BlockingJob(slot, thread, param);
  };
  auto idle = [&] {
    std::lock_guard<std::mutex> lock(state.mutex);
    idleThreads.insert(std::this_thread::get_id());
    startedAtIdle.push_back(state.params.size());
    if (postFromIdle && state.params.size() == 3) pool.post(3);
    state.changed.notify_all();
  };
  ASSERT_TRUE(pool.start(job, 1, StackSize{}, WorkerStart::kOnDemand, idle));
  ASSERT_TRUE(pool.post(0));
  ASSERT_TRUE(waitStarted(1));
  ASSERT_TRUE(pool.post(1));
  ASSERT_TRUE(pool.post(2));
  release(4);
  ASSERT_TRUE(state.waitFor([&] { return startedAtIdle.size() == 2; }));
  // Once after 0, 1 and 2; once more after 3, which the first call posted.
  EXPECT_EQ(startedAtIdle, (std::vector<size_t>{3, 4}));
  EXPECT_EQ(state.params, (std::vector<int>{0, 1, 2, 3}));
  idleWanted = 1;
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(jobThreads.size(), 1u);
  EXPECT_EQ(idleThreads, jobThreads);
}

TEST_F(WorkerPoolTest, PostWhenNotRunningIsRefusedAndNeverRuns) {
  EXPECT_FALSE(pool.post(1));
  ASSERT_TRUE(pool.start(&RecordingJob, 2));
  pool.stop(0);
  EXPECT_FALSE(pool.post(2));
  ASSERT_TRUE(pool.start(&RecordingJob, 2));
  ASSERT_TRUE(pool.post(3));
  ASSERT_TRUE(waitStarted(1));
  idleWanted = 2;
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(state.params, std::vector<int>{3});
}

TEST_F(WorkerPoolTest, StopZeroOnIdlePoolEndsWorkersAndEmptiesLists) {
  int before = SettledThreadCount();
  ASSERT_TRUE(pool.start(&RecordingJob, 6));
  EXPECT_EQ(CountThreads(), before + 7);
  pool.stop(0);
  EXPECT_TRUE(ThreadCountBecomes(before));  // joined, not abandoned
  EXPECT_EQ(pool.idleCount(), 0);
  EXPECT_EQ(pool.pendingCount(), 0);
  pool.stop(0);  // stopped already: nothing happens
  EXPECT_FALSE(pool.running());
}

TEST_F(WorkerPoolTest, StopDropsPendingParameters) {
  ASSERT_TRUE(pool.start(&BlockingJob, 1));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pool.post(i));
  ASSERT_TRUE(waitStarted(1));
  pool.stop(0);  // the busy worker is abandoned; 1..4 never run
  EXPECT_EQ(pool.pendingCount(), 0);
  release(1);
  ASSERT_TRUE(state.waitFor([&] { return state.running == 0; }));
  ASSERT_TRUE(pool.start(&RecordingJob, 1));
  ASSERT_TRUE(pool.post(9));
  ASSERT_TRUE(waitStarted(2));
  idleWanted = 1;
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(state.params, (std::vector<int>{0, 9}));
}

TEST_F(WorkerPoolTest, RestartNumbersSlotsFromOne) {
  ASSERT_TRUE(pool.start(&BlockingJob, 2));
  pool.stop(0);
  ASSERT_TRUE(pool.start(&BlockingJob, 4));
  EXPECT_EQ(pool.idleCount(), 4);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(pool.post(i));
  ASSERT_TRUE(waitStarted(4));
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    EXPECT_EQ(std::set<int>(state.slots.begin(), state.slots.end()), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::set<const void*>(state.threads.begin(), state.threads.end()).size(), 4u);
  }
  release(4);
  idleWanted = 4;
  EXPECT_TRUE(waitIdle());
}

TEST_F(WorkerPoolTest, AbandonedWorkerLeavesTheNextRunAlone) {
  int before = SettledThreadCount();
  ASSERT_TRUE(pool.start(&BlockingJob, 1));
  ASSERT_TRUE(pool.post(100));
  ASSERT_TRUE(waitStarted(1));
  pool.stop(0);  // slot 1 is busy: its worker is abandoned
  EXPECT_FALSE(pool.running());
  ASSERT_TRUE(pool.start(&BlockingJob, 2));
  EXPECT_EQ(pool.idleCount(), 2);
  release(1);  // the abandoned job finishes now
  // It ends: the threads left are the new run's two workers and dispatcher.
  ASSERT_TRUE(ThreadCountBecomes(before + 3));
  EXPECT_EQ(pool.idleCount(), 2);  // its slot did not come back into this run
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(pool.post(i));
  ASSERT_TRUE(waitStarted(3));
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    EXPECT_EQ(std::set<int>(state.slots.begin() + 1, state.slots.end()), (std::set<int>{1, 2}));
  }
  release(2);
  idleWanted = 2;
  EXPECT_TRUE(waitIdle());
}

int StackProbeJob(int slot, ThreadHandle thread, int param) {
  pthread_attr_t attr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  {
    std::lock_guard<std::mutex> lock(probe->mutex);
    probe->stackSizes.push_back(size);
  }
  return RecordingJob(slot, thread, param);
}

TEST_F(WorkerPoolTest, WorkersGetTheRequestedStackSize) {
  struct Case {
    std::optional<int> stack;
    size_t expected;
  } cases[] = {{std::nullopt, 1048576}, {0, 1048576}, {-1, 1048576}, {4 << 20, 4u << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    state.params.clear();
    state.stackSizes.clear();
    ASSERT_TRUE(pool.start(&StackProbeJob, 2, c.stack ? StackSize{*c.stack} : StackSize{}));
    ASSERT_TRUE(pool.post(0));
    ASSERT_TRUE(waitStarted(1));
    idleWanted = 2;
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(state.stackSizes.size(), 1u);
    EXPECT_EQ(state.stackSizes[0], c.expected);
    pool.stop(0);
  }
}

}  // namespace
}  // namespace qz
