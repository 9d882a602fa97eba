// Throughput of WebClient: one client per request, as the photo workers use
// it, against an in-process cpp-httplib server on 127.0.0.1.
//
// QZ_BENCH_BASE=http://127.0.0.1:PORT/ and QZ_BENCH_FILE=p0000.jpg point the
// request benchmarks at another server instead (e.g. the baseline's nginx).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "web/web_client.h"
#include "web/web_session.h"

namespace {

// The shared server, started on first use and kept for the whole run.
struct BenchServer {
  httplib::Server server;
  std::thread thread;
  std::string base;

  BenchServer() {
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_tcp_nodelay(true);
    static const std::string small(8 << 10, 's');
    static const std::string large(100 << 10, 'l');
    server.Get("/8k", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(small, "image/jpeg");
    });
    server.Get("/100k", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(large, "image/jpeg");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    base = "http://127.0.0.1:" + std::to_string(port) + "/";
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
};

std::string Url(const benchmark::State& state) {
  const char* base = std::getenv("QZ_BENCH_BASE");
  const char* file = std::getenv("QZ_BENCH_FILE");
  if (base != nullptr && file != nullptr) return std::string(base) + file;
  static BenchServer* server = new BenchServer();  // lives until exit
  return server->base + (state.range(0) == 8 ? "8k" : "100k");
}

// The session of every client of the run, as the program has one.
qz::WebSession& Session() {
  static qz::WebSession* session = new qz::WebSession();  // lives until exit
  return *session;
}

void BM_ClientCreate(benchmark::State& state) {
  for (auto _ : state) {
    qz::WebClient client(Session());
    benchmark::DoNotOptimize(&client);
  }
}
BENCHMARK(BM_ClientCreate);

// One client per request, the photo workers' pattern. Threads(n) models n
// workers, each with its own connections.
void BM_ClientPerRequest(benchmark::State& state) {
  const std::string url = Url(state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    qz::WebClient client(Session());
    if (!client.open("GET", url) || !client.send({}, 90000, 90000, 90000) ||
        !client.bodyComplete()) {
      state.SkipWithError("request failed");
      break;
    }
    bytes += client.responseBytes().size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ClientPerRequest)->Arg(8)->Arg(100)->UseRealTime();
// Long enough that the first connections of each thread do not dominate.
BENCHMARK(BM_ClientPerRequest)->Arg(8)->Arg(100)->Threads(20)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
