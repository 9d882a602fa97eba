// How fast qzalbum-sim answers: photos over 20 keep-alive connections (the
// benchmark corpora 5000 x 8 KiB and 2000 x 100 KiB), and the photo list of
// an album of 20 000 photos.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "sim/sim_server.h"

namespace qz {
namespace {

SimOptions Generated(int photos, uint64_t bytes) {
  GenerateSpec want;
  want.albums = 1;
  want.photosPerAlbum = photos;
  want.photoBytes = bytes;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  options.recordRequests = false;
  return options;
}

// Every photo of album g1 once, shared out over `connections` clients.
void FetchAll(int port, int photos, int connections, std::atomic<int>* failures) {
  std::atomic<int> next{1};
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      for (int n = next++; n <= photos; n = next++) {
        auto answer = client.Get(("/photo/g1/" + std::to_string(n) + ".jpg").c_str());
        if (!answer || answer->status != 200) ++*failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

void BM_Photos(benchmark::State& state) {
  const int photos = int(state.range(0));
  const uint64_t bytes = uint64_t(state.range(1));
  SimServer server(Generated(photos, bytes));
  if (!server.start()) return state.SkipWithError("cannot start");
  std::atomic<int> failures{0};
  for (auto _ : state) FetchAll(server.port(), photos, 20, &failures);
  if (failures) state.SkipWithError("failed requests");
  state.SetItemsProcessed(state.iterations() * photos);
  state.SetBytesProcessed(state.iterations() * photos * bytes);
}
BENCHMARK(BM_Photos)
    ->Args({5000, 8192})
    ->Args({2000, 102400})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PhotoList20000(benchmark::State& state) {
  SimServer server(Generated(20000, 1024));
  if (!server.start()) return state.SkipWithError("cannot start");
  httplib::Client client("127.0.0.1", server.port());
  client.set_keep_alive(true);
  size_t size = 0;
  for (auto _ : state) {
    auto answer = client.Get("/cgi-bin/common/cgi_view_album?uin=10001&refer=portal&albumid=g1");
    size = answer ? answer->body.size() : 0;
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_PhotoList20000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qz

BENCHMARK_MAIN();
