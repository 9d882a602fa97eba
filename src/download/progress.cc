// The progress of a run as the window shows it. Workers finish in any order,
// so a worker holding an older count must not write over a newer one: the
// text shown only moves forward.
#include "download/progress.h"

#include <mutex>

#include "ui/front_end.h"

namespace qz {
namespace {

std::mutex g_progressMutex;
int g_shownDone = -1;
int g_shownFound = -1;

}  // namespace

std::string StatusProgress(int done, int found) {
  return std::to_string(done) + "/" + std::to_string(found);
}

void ResetProgress() {
  std::lock_guard<std::mutex> lock(g_progressMutex);
  g_shownDone = -1;
  g_shownFound = -1;
}

void ShowProgress(int done, int found) {
  // The window calls below never wait for the window thread, so holding
  // this lock cannot stall on it.
  std::lock_guard<std::mutex> lock(g_progressMutex);
  if (done < g_shownDone || (done == g_shownDone && found < g_shownFound)) return;
  g_shownDone = done;
  g_shownFound = found;
  Window().setStatus(kStatusProgress, StatusProgress(done, found));
  Window().setProgress(done, found);
}

}  // namespace qz
