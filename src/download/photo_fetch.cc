// FetchPhoto on a worker thread.
#include "download/photo_fetch.h"

#include "download/download_run.h"
#include "download/photo_file.h"
#include "download/progress.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/fetch_with_retry.h"

namespace qz {
namespace {

/// Fetches the photo into a temporary file of the album folder and, when it
/// came whole, links it under its final name (none for a SaveMode other than
/// 0 and 1). On failure returns false with the reason.
bool FetchAndSave(const std::string& title, const std::string& address,
                  const std::string& albumFolder, int saveMode, SavedPhoto* saved,
                  std::string* reason) {
  DownloadRun& run = CurrentRun();
  PhotoFile file;
  bool ok = file.open(albumFolder, reason);
  if (ok) {
    FetchOutcome answer = FetchWithRetry(address, &file);
    if (answer.tries > 1) run.PhotosRetried += answer.tries - 1;
    ok = answer.ok;
    if (!ok) *reason = answer.reason;
  }
  if (ok && (saveMode == kSaveByTitle || saveMode == kSaveByRandomName))
    ok = file.publish(title, saveMode, saved, reason);
  if (file.diskFull()) run.DiskFull = true;
  return ok;
}

}  // namespace

void FetchPhoto(const std::string& title, const std::string& address,
                const std::string& albumFolder) {
  static const std::string kStart = LocalText("开始下载 [ ");
  static const std::string kStartEnd = LocalText(" ] ......");
  static const std::string kDone = LocalText("下载 [ ");
  static const std::string kDoneEnd = LocalText(" ] 完成......");
  DownloadRun& run = CurrentRun();
  Window().setStatus(kStatusActivity, kStart + title + kStartEnd);

  std::string reason;
  SavedPhoto saved;
  if (!FetchAndSave(title, address, albumFolder, run.SaveMode.load(), &saved, &reason)) {
    ++run.PhotosFailed;
    run.addFailure({albumFolder, title, address, reason});
  }
  Window().photoHandled(albumFolder, title, reason);

  int done = ++run.PhotosDone;
  ShowProgress(done, run.PhotosFound.load());
  Window().setStatus(kStatusActivity, kDone + title + kDoneEnd);
  // Last, so that the completion message follows this photo's texts and its
  // place in the failure list.
  --run.PendingTasks;
}

}  // namespace qz
