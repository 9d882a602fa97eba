// FetchPhoto on a worker thread.
#include "download/photo_fetch.h"

#include <memory>
#include <utility>

#include "download/download_run.h"
#include "download/failure_list.h"
#include "download/batched_writeback.h"
#include "download/photo_file.h"
#include "download/safe_name.h"
#include "download/progress.h"
#include "download/run_context.h"
#include "download/saved_photos.h"
#include "download/task_queue.h"
#include "download/worker_slot.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/fetch_with_retry.h"

namespace qz {

/// A photo whose body came whole and whose saving (publishing, recording,
/// the texts and counts of its end) is still to do.
struct FetchedPhoto {
  std::string title;
  std::string address;
  std::string identity;
  std::string albumFolder;
  PhotoNaming naming = PhotoNaming::kByTitle;
  PhotoForm form = PhotoForm::kFull;
  std::unique_ptr<PhotoFile> file;
};

WorkerSlot::WorkerSlot() = default;
WorkerSlot::~WorkerSlot() = default;

namespace {

/// Puts the photo's largest form in place of the file of its smaller form,
/// under the same name, and records it as whole.
bool Enlarge(SavedPhotos& archive, PhotoFile& file, const FetchedPhoto& photo,
             const std::string& name, SavedPhoto* saved, std::string* reason) {
  if (!file.replace(name, saved, reason)) return false;
  archive.killSwitch().pass("photo-linked");
  archive.record(photo.albumFolder, photo.identity, saved->name, static_cast<int64_t>(saved->size));
  return true;
}

/// Links the complete file under its final name and records it, unless an
/// unrecorded copy of the same bytes is already there (linked by a run that
/// ended before recording it): that copy is taken over instead.
bool PublishOnce(SavedPhotos& archive, PhotoFile& file, const FetchedPhoto& photo,
                 SavedPhoto* saved, std::string* reason) {
  std::string smaller;
  if (photo.form == PhotoForm::kEnlarges &&
      archive.smallerFile(photo.albumFolder, photo.identity, &smaller)) {
    return Enlarge(archive, file, photo, smaller, saved, reason);
  }
  std::uint64_t size = file.writtenSize();
  auto mine = [&file](FileDigest* digest) { return file.digest(digest); };
  const std::string likely =
      ToFileSystemPath(FirstFileName(photo.title, photo.naming, file.suffix()));
  if (archive.claimCopy(photo.albumFolder, size, likely, mine, &saved->name)) {
    saved->size = size;
  } else {
    if (!file.publish(photo.title, photo.naming, saved, reason)) return false;
    archive.killSwitch().pass("photo-linked");
  }
  archive.record(photo.albumFolder, photo.identity, saved->name, static_cast<int64_t>(saved->size),
                 photo.form == PhotoForm::kReduced);
  return true;
}

/// Fetches the photo into a temporary file of its album folder. On failure
/// returns false with the reason.
bool Fetch(RunContext& context, FetchedPhoto& photo, std::string* reason) {
  DownloadRun& run = context.run;
  if (!photo.file->open(photo.albumFolder, reason)) return false;
  // A photo is hashed as it arrives only where it may be a file a lost
  // archive did not record: a fresh download hashes nothing.
  if (context.archive.mayClaim(photo.albumFolder)) photo.file->takeDigest();
  FetchOutcome answer = FetchWithRetry(context.web, photo.address, photo.file.get());
  if (answer.tries > 1) run.photosRetried += answer.tries - 1;
  if (!answer.ok) {
    *reason = answer.reason;
    return false;
  }
  run.bytesReceived += static_cast<long long>(photo.file->receivedSize());
  return true;
}

/// The end of every photo task, saved or not: its count, its place in the
/// failure list, its texts and the progress.
void EndPhoto(RunContext& context, FetchedPhoto& photo, bool ok, const std::string& savedName,
              const std::string& reason) {
  static const std::string kDone = LocalText("下载 [ ");
  static const std::string kDoneEnd = LocalText(" ] 完成......");
  DownloadRun& run = context.run;
  EngineEvents& events = context.events;
  if (photo.file->diskFull()) run.diskFull = true;
  photo.file.reset();
  AlbumTally& tally = run.tally(photo.albumFolder);
  ++(ok ? tally.saved : tally.failed);
  if (!ok) {
    ++run.photosFailed;
    const bool kept = photo.form == PhotoForm::kEnlarges;
    run.addFailure({photo.albumFolder, photo.title, photo.address,
                    kept ? reason + "; the smaller picture saved before is kept" : reason});
  } else if (photo.form == PhotoForm::kReduced) {
    run.addReduced({photo.albumFolder, photo.title, photo.address, SavedSmallerReason()});
  } else if (photo.form == PhotoForm::kEnlarges) {
    ++run.photosEnlarged;
  }
  events.photoHandled(photo.albumFolder, photo.title, ok ? savedName : std::string(), reason);

  int done = ++run.photosDone;
  context.progress.show(events, run, done, run.photosFound.load());
  events.setStatus(kStatusActivity, kDone + photo.title + kDoneEnd);
  // Last, so that the completion message follows this photo's texts and its
  // place in the failure list.
  context.endTask();
}

/// Links a fetched photo under its final name, then ends its task.
void SaveAndEnd(RunContext& context, FetchedPhoto& photo) {
  std::string reason;
  context.archive.killSwitch().pass("photo-fetched");
  SavedPhoto saved;
  const bool ok = PublishOnce(context.archive, *photo.file, photo, &saved, &reason);
  if (ok && !photo.file->writebackStarted()) context.writeback.saved(saved.size);
  EndPhoto(context, photo, ok, saved.name, reason);
}

}  // namespace

void FinishHeldPhoto(RunContext& context, WorkerSlot& worker) {
  if (worker.held == nullptr) return;
  std::unique_ptr<FetchedPhoto> photo = std::move(worker.held);
  SaveAndEnd(context, *photo);
}

void FetchPhoto(RunContext& context, WorkerSlot& worker, const std::string& title,
                const std::string& address, const std::string& key,
                const std::string& albumFolder, PhotoForm form) {
  static const std::string kStart = LocalText("开始下载 [ ");
  static const std::string kStartEnd = LocalText(" ] ......");
  EngineEvents& events = context.events;
  auto photo = std::make_unique<FetchedPhoto>();
  photo->title = title;
  photo->address = address;
  photo->identity = PhotoIdentity(key, address);
  photo->albumFolder = albumFolder;
  photo->naming = context.settings.naming;
  photo->form = form;
  photo->file = std::make_unique<PhotoFile>(context.settings.writebackFromBytes);

  // A held photo ends before this one starts, in its texts too: it is saved
  // once this photo's request is out, or after the fetch at the latest.
  bool announced = false;
  auto catchUp = [&] {
    FinishHeldPhoto(context, worker);
    if (!announced) events.setStatus(kStatusActivity, kStart + title + kStartEnd);
    announced = true;
  };
  if (worker.held == nullptr) catchUp();
  photo->file->setWhileAwaiting(catchUp);
  std::string reason;
  bool ok = Fetch(context, *photo, &reason);
  photo->file->setWhileAwaiting(nullptr);
  catchUp();

  if (!ok) return EndPhoto(context, *photo, false, std::string(), reason);
  if (worker.held == nullptr && context.mayHoldPhoto()) {
    worker.held = std::move(photo);
    return;
  }
  SaveAndEnd(context, *photo);
}

}  // namespace qz
