// The code-page conversions on a photo list (the matcher decodes each
// subject once) and on photo file names (one per saved photo).
#include <benchmark/benchmark.h>

#include "bench/facilities/photo_list_corpus.h"
#include "text/code_page.h"

namespace qz {
namespace {

void BM_PhotoListToUtf8(benchmark::State& state) {
  const std::string list = MakePhotoList(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(LocalToUtf8(list));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * list.size());
}
BENCHMARK(BM_PhotoListToUtf8)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FileNameToUtf8(benchmark::State& state) {
  const std::string name = Utf8ToLocal("/home/u/照片/123456789/海边的日落/海边的日落 照片17.JPG");
  for (auto _ : state) benchmark::DoNotOptimize(LocalToUtf8(name));
}
BENCHMARK(BM_FileNameToUtf8);

void BM_FileNameToLocal(benchmark::State& state) {
  const std::string name = "/home/u/照片/123456789/海边的日落/海边的日落 照片17.JPG";
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToLocal(name));
}
BENCHMARK(BM_FileNameToLocal);

void BM_LoginAnswerToGbk(benchmark::State& state) {
  const std::string answer = "ptuiCB('0','0','http://example/','0','登录成功！', 'nick');";
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToGbkText(answer));
}
BENCHMARK(BM_LoginAnswerToGbk);

}  // namespace
}  // namespace qz

BENCHMARK_MAIN();
