// The progress text of status part 2 and the window's progress bar.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace qz {

class EngineEvents;
struct DownloadRun;

/// "done/found" in decimal.
std::string StatusProgress(int done, int found);
/// The progress one engine shows of its run.
class ProgressMeter {
 public:
  /// Writes StatusProgress to status part 2 of events and the progress bar,
  /// unless a later count of the run is already shown.
  void show(EngineEvents& events, const DownloadRun& run, int done, int found);
  /// Forgets the counts shown and starts the run's clock; each run starts
  /// with this.
  void reset();

 private:
  std::mutex mutex_;
  int shownDone_ = -1;
  int shownFound_ = -1;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// What a run has moved, for the bytes, speed and time left beside the
/// counts.
struct Transfer {
  long long bytes = 0;  ///< photo bytes received in this run
  double seconds = 0;   ///< since the run started
  int done = 0, found = 0;
  int fetched = 0;       ///< photos done by a request (not saved before)
  bool listing = false;  ///< some album's photo list is still being read
};
/// "1.5 MiB, 2.0 MiB/s, 剩余 0:07" (local code page). The time left is
/// estimated from the photos found so far: "?" while albums are still being
/// opened or before any photo was fetched.
std::string TransferText(const Transfer& t);

}  // namespace qz
