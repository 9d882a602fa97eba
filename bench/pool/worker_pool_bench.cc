// Hand-outs per second with jobs that do nothing, at 1, 8 and 20 workers.
//
// Each iteration posts a batch of parameters and waits until every job of
// the batch has run, so the figure counts complete hand-outs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "pool/worker_pool.h"

namespace qz {
namespace {

constexpr int kBatch = 10000;

std::atomic<int> jobsLeft{0};
std::mutex doneMutex;
std::condition_variable done;

int NoOpJob(int, ThreadHandle, int) {
  if (jobsLeft.fetch_sub(1) == 1) {
    std::lock_guard<std::mutex> lock(doneMutex);
    done.notify_one();
  }
  return 0;
}

// Starts pool with the benchmark's argument as its worker count.
bool StartPool(WorkerPool& pool, benchmark::State& state) {
  if (pool.start(&NoOpJob, static_cast<int>(state.range(0)))) return true;
  state.SkipWithError("pool did not start");
  return false;
}

void BM_HandOuts(benchmark::State& state) {
  WorkerPool pool;
  if (!StartPool(pool, state)) return;
  for (auto _ : state) {
    jobsLeft = kBatch;
    for (int i = 0; i < kBatch; ++i) pool.post(0);
    std::unique_lock<std::mutex> lock(doneMutex);
    done.wait(lock, [] { return jobsLeft.load() == 0; });
  }
  pool.stop();
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_HandOuts)->Arg(1)->Arg(8)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// One parameter at a time, each waited for: every hand-out goes through the
// dispatcher, none is taken over by a worker that has just finished. The
// poster spins, so the figure is the pool's own latency.
void BM_SingleHandOut(benchmark::State& state) {
  WorkerPool pool;
  if (!StartPool(pool, state)) return;
  for (auto _ : state) {
    jobsLeft = 1;
    pool.post(0);
    while (jobsLeft.load() != 0) {
      // spin: a sleep here would measure the benchmark's own wake-up
    }
  }
  pool.stop();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleHandOut)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qz
