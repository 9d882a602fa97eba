// First runs and re-runs of one download inside one engine, as the window's
// second click of the download button makes them: no process start, the
// web session's connections kept. Lists the albums of 10001, then downloads
// them all REPS times into fresh folders (first runs) and REPS times more
// into the first of those folders (re-runs of a complete folder). Prints the
// median of each in seconds.
//
// usage: download_rerun_bench --service HOST:PORT --out DIR [--threads N] [--reps N]
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/thread_count_text.h"
#include "engine/engine.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

/// Keeps the last message; shows nothing.
class QuietEvents final : public EngineEvents {
 public:
  void setStatus(int, const std::string&) override {}
  void clearAlbums() override {}
  void addAlbum(const AlbumRow&) override {}
  void showMessage(const std::string& text, const std::string&) override { message = text; }
  void runtimeError(const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  // Sleeps until the engine says the run may have ended, as the command
  // line does.
  void runEventsWhile(const std::function<bool()>& busy) override {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    while (busy()) woken_.wait_for(lock, std::chrono::milliseconds(10));
  }
  void wake() override {
    { std::lock_guard<std::mutex> hold(wakeMutex_); }
    woken_.notify_all();
  }

  std::string message;

 private:
  std::mutex wakeMutex_;
  std::condition_variable woken_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

/// Seconds one download of request takes; its result into *result.
double TimedDownload(Engine& engine, const DownloadRequest& request, DownloadResult* result) {
  auto start = std::chrono::steady_clock::now();
  *result = engine.download(request);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Run(const char* service, const std::string& out, const char* threads, int reps) {
  QuietEvents events;
  EngineOptions options;
  options.dialect = ServiceDialect::kClassic;
  options.service = service;
  Engine engine(options);
  engine.setFrontEnd(&events);
  const AlbumListResult listed = engine.listAlbums({"10001"});
  DownloadRequest request;
  request.account = "10001";
  request.threads = ParseThreadCount(threads);
  for (const AlbumRow& row : listed.rows) request.albums.push_back({row.id, row.name, row.facts});
  if (request.albums.empty()) {
    std::fprintf(stderr, "no albums listed\n");
    return 1;
  }
  std::vector<double> first, rerun;
  DownloadResult run;
  // r == 0: a warm-up into a folder of its own.
  for (int r = 0; r <= reps; ++r) {
    request.saveFolder = out + "/first." + std::to_string(r);
    double seconds = TimedDownload(engine, request, &run);
    if (r > 0) first.push_back(seconds);
  }
  request.saveFolder = out + "/first.1";
  for (int r = 0; r < reps; ++r) rerun.push_back(TimedDownload(engine, request, &run));
  if (run.skipped != run.found || run.found == 0) {
    std::fprintf(stderr, "re-run: %d of %d photos already there\n%s\n", run.skipped, run.found,
                 LocalToUtf8(events.message).c_str());
    return 1;
  }
  engine.setFrontEnd(nullptr);
  std::printf("%.4f %.4f\n", Median(first), Median(rerun));
  return 0;
}

}  // namespace
}  // namespace qz

int main(int argc, char** argv) {
  const char* service = nullptr;
  const char* out = nullptr;
  const char* threads = "20";
  int reps = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--service") == 0) service = argv[i + 1];
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (std::strcmp(argv[i], "--threads") == 0) threads = argv[i + 1];
    if (std::strcmp(argv[i], "--reps") == 0) reps = std::max(1, std::atoi(argv[i + 1]));
  }
  if (service == nullptr || out == nullptr) {
    std::fprintf(stderr,
                 "usage: download_rerun_bench --service HOST:PORT --out DIR [--threads N] "
                 "[--reps N]\n");
    return 2;
  }
  return qz::Run(service, out, threads, reps);
}
