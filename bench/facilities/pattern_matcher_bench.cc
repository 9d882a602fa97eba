// The two photo-list patterns over generated GBK photo lists of 2 000 and
// 20 000 photos: time per run (create, execute, one subMatch per match),
// throughput, and the process's peak resident memory; and the whole parse of
// a list of 100 000 photos as the album expansion runs it, before its first
// photo is queued.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/facilities/photo_list_corpus.h"
#include "download/photo_list.h"
#include "facilities/pattern_matcher.h"

namespace qz {
namespace {

constexpr const char* kAddressPattern = "<origin_url><!\\[CDATA\\[(.*?) \\]\\]></origin_url>";
constexpr const char* kTitlePattern =
    "<modifytime>[^\\s]*</modifytime>[\\s\\S]*?<name><!\\[CDATA\\[(.*?) "
    "\\]\\]></name>[\\s\\S]*?<origin>[^\\s]*</origin>";

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

const std::string& PhotoList(int photos, bool titleBlank) {
  static std::string lists[3][2];
  std::string& list = lists[(photos >= 2000) + (photos > 2000)][titleBlank];
  if (list.empty()) list = MakePhotoList(photos, titleBlank);
  return list;
}

// One pattern as the album expansion uses it: create, execute, take group 1.
void RunPattern(benchmark::State& state, const char* pattern, bool titleBlank) {
  const int photos = static_cast<int>(state.range(0));
  const std::string& list = PhotoList(photos, titleBlank);
  size_t taken = 0;
  for (auto _ : state) {
    PatternMatcher m;
    m.create(pattern);
    const int n = m.execute(list);
    for (int i = 1; i <= n; ++i) taken += m.subMatch(i, 1).size();
    benchmark::DoNotOptimize(taken);
    if (n != (titleBlank ? photos : 0)) state.SkipWithError("wrong match count");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * list.size());
  state.counters["list_MiB"] = static_cast<double>(list.size()) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.counters["ns_per_photo"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * photos,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AddressPattern(benchmark::State& state) { RunPattern(state, kAddressPattern, true); }
void BM_TitlePattern(benchmark::State& state) { RunPattern(state, kTitlePattern, true); }

// Titles without the blank before "]]>": the lazy runs of every photo scan
// to the end of the list before failing, so this case grows with the square
// of the photo count (as in any backtracking engine); measured.
void BM_TitlePatternNoBlank(benchmark::State& state) { RunPattern(state, kTitlePattern, false); }

void BM_ParsePhotoList(benchmark::State& state) {
  const int photos = static_cast<int>(state.range(0));
  static const std::string list = MakePhotoList(photos);
  for (auto _ : state) {
    qz::PhotoList parsed = ParsePhotoList(list);
    if (parsed.photos.size() != static_cast<size_t>(photos)) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

BENCHMARK(BM_ParsePhotoList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddressPattern)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitlePattern)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitlePatternNoBlank)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qz

BENCHMARK_MAIN();
