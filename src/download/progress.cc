// The progress of a run as the window shows it. Workers finish in any order,
// so a worker holding an older count must not write over a newer one: the
// text shown only moves forward.
#include "download/progress.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "download/download_run.h"
#include "text/code_page.h"
#include "ui/engine_events.h"

namespace qz {
namespace {

std::string Bytes(double bytes) {
  const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  int unit = 0;
  while (bytes >= 1024 && unit < 4) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

std::string Duration(double seconds) {
  long long s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

/// The run's transfer since start.
Transfer RunTransfer(const DownloadRun& run, std::chrono::steady_clock::time_point start, int done,
                     int found) {
  Transfer t;
  t.bytes = run.bytesReceived.load();
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.done = done;
  t.found = found;
  t.fetched = done - run.photosAlreadySaved.load();
  t.listing = run.albumsOpening.load() > 0;
  return t;
}

}  // namespace

std::string StatusProgress(int done, int found) {
  return std::to_string(done) + "/" + std::to_string(found);
}

void ProgressMeter::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  shownDone_ = -1;
  shownFound_ = -1;
  start_ = std::chrono::steady_clock::now();
}

std::string TransferText(const Transfer& t) {
  static const std::string kLeft = LocalText("剩余 ");
  double speed = t.seconds > 0 ? t.bytes / t.seconds : 0;
  std::string text = Bytes(static_cast<double>(t.bytes)) + ", " + Bytes(speed) + "/s, " + kLeft;
  if (t.listing || t.fetched <= 0 || t.seconds <= 0) return text + "?";
  double perPhoto = t.seconds / t.fetched;
  int left = t.found > t.done ? t.found - t.done : 0;
  return text + Duration(perPhoto * left);
}

void ProgressMeter::show(EngineEvents& events, const DownloadRun& run, int done, int found) {
  // The window calls below never wait for the window thread, so holding
  // this lock cannot stall on it.
  std::lock_guard<std::mutex> lock(mutex_);
  if (done < shownDone_ || (done == shownDone_ && found < shownFound_)) return;
  shownDone_ = done;
  shownFound_ = found;
  events.setStatus(kStatusProgress, StatusProgress(done, found));
  events.setProgressDetail(TransferText(RunTransfer(run, start_, done, found)));
  events.setProgress(done, found);
}

}  // namespace qz
