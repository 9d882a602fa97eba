// FetchPhoto on a worker thread.
#include "download/photo_fetch.h"

#include "download/download_run.h"
#include "download/photo_file.h"
#include "download/photo_request.h"
#include "download/progress.h"
#include "text/code_page.h"
#include "ui/front_end.h"

namespace qz {
namespace {

/// Saves the photo; on failure returns false with the reason.
bool FetchAndSave(const std::string& title, const std::string& address,
                  const std::string& albumFolder, int saveMode, std::string* reason) {
  FetchOutcome answer = FetchWithRetry(address);
  if (answer.tries > 1) CurrentRun().PhotosRetried += answer.tries - 1;
  if (!answer.ok) {
    *reason = answer.reason;
    return false;
  }
  if (saveMode != kSaveByTitle && saveMode != kSaveByRandomName) return true;
  std::string savedName;
  return SavePhotoFile(albumFolder, title, answer.body, saveMode, &savedName, reason);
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
  if (!FetchAndSave(title, address, albumFolder, run.SaveMode.load(), &reason)) {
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
