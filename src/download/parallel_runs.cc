/*
 * Cuts a range into near-equal consecutive runs, gives all but the first to helper threads, does
 * the first and any left without a thread on the calling one, then joins the helpers.
 */
#include "download/parallel_runs.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace qz {

void ForEachRun(size_t count, size_t minRun, const std::function<void(size_t, size_t)>& work) {
  constexpr size_t kMaxThreads = 8;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t runs =
      std::max<size_t>(1, std::min({kMaxThreads, cores, count / std::max<size_t>(1, minRun)}));
  // Neighbours share an edge, leaving no gap: 10 items in 3 runs give [0, 3), [3, 6), [6, 10).
  auto run = [&](size_t k) { work(count * k / runs, count * (k + 1) / runs); };
  std::vector<std::thread> helpers;
  size_t started = 1;
  for (; started < runs; ++started) {
    try {
      helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one does the rest
    }
  }
  run(0);
  for (size_t k = started; k < runs; ++k) run(k);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace qz
