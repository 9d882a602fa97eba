// FetchPhoto on a worker thread.
#include "download/photo_fetch.h"

#include "archive/kill_point.h"
#include "download/downloader.h"
#include "download/photo_file.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/fetch_with_retry.h"

namespace qz {
namespace {

/// Links the complete file under its final name and records it, unless an
/// unrecorded copy of the same bytes is already there (linked by a run that
/// ended before recording it): that copy is taken over instead.
bool PublishOnce(SavedPhotos& archive, PhotoFile& file, const std::string& title,
                 const std::string& identity, const std::string& albumFolder, int saveMode,
                 SavedPhoto* saved, std::string* reason) {
  std::uint64_t size = file.writtenSize();
  auto same = [&file](const std::string& path) { return file.sameBytesAs(path); };
  if (archive.claimCopy(albumFolder, size, same, &saved->name)) {
    saved->size = size;
  } else {
    if (!file.publish(title, saveMode, saved, reason)) return false;
    KillPoint("photo-linked");
  }
  archive.record(albumFolder, identity, saved->name, static_cast<int64_t>(saved->size));
  return true;
}

/// Fetches the photo into a temporary file of the album folder and, when it
/// came whole, links it under its final name (none for a SaveMode other than
/// 0 and 1). On failure returns false with the reason.
bool FetchAndSave(Downloader& downloader, const std::string& title, const std::string& address,
                  const std::string& identity, const std::string& albumFolder, int saveMode,
                  SavedPhoto* saved, std::string* reason) {
  DownloadRun& run = downloader.currentRun();
  PhotoFile file(downloader.writebackFromBytes());
  bool ok = file.open(albumFolder, reason);
  if (ok) {
    FetchOutcome answer = FetchWithRetry(downloader.web(), address, &file);
    if (answer.tries > 1) run.PhotosRetried += answer.tries - 1;
    ok = answer.ok;
    if (!ok) *reason = answer.reason;
  }
  if (ok) run.BytesReceived += static_cast<long long>(file.writtenSize());
  if (ok && (saveMode == kSaveByTitle || saveMode == kSaveByRandomName)) {
    KillPoint("photo-fetched");
    ok = PublishOnce(downloader.archive(), file, title, identity, albumFolder, saveMode, saved,
                     reason);
    if (ok && !file.writebackStarted()) downloader.writeback().saved(saved->size);
  }
  if (file.diskFull()) run.DiskFull = true;
  return ok;
}

}  // namespace

void FetchPhoto(Downloader& downloader, const std::string& title, const std::string& address,
                const std::string& key, const std::string& albumFolder) {
  static const std::string kStart = LocalText("开始下载 [ ");
  static const std::string kStartEnd = LocalText(" ] ......");
  static const std::string kDone = LocalText("下载 [ ");
  static const std::string kDoneEnd = LocalText(" ] 完成......");
  DownloadRun& run = downloader.currentRun();
  EngineEvents& events = downloader.events();
  events.setStatus(kStatusActivity, kStart + title + kStartEnd);

  std::string reason;
  SavedPhoto saved;
  if (!FetchAndSave(downloader, title, address, PhotoIdentity(key, address), albumFolder,
                    run.SaveMode.load(), &saved, &reason)) {
    ++run.PhotosFailed;
    run.addFailure({albumFolder, title, address, reason});
  }
  events.photoHandled(albumFolder, title, reason);

  int done = ++run.PhotosDone;
  downloader.progress().show(events, run, done, run.PhotosFound.load());
  events.setStatus(kStatusActivity, kDone + title + kDoneEnd);
  // Last, so that the completion message follows this photo's texts and its
  // place in the failure list.
  downloader.endTask();
}

}  // namespace qz
