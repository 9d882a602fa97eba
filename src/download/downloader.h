// Downloader: one engine's download runs. It owns what the tasks of a run
// share (the counters and failure list, the saved-photos archive, the task
// queue and its workers, the progress shown) and the settings of the runs.
#pragma once

#include <atomic>
#include <string>

#include "download/album_answer.h"
#include "download/batched_writeback.h"
#include "download/download_request.h"
#include "download/download_run.h"
#include "download/folder_sync.h"
#include "download/photo_file.h"
#include "download/progress.h"
#include "download/saved_photos.h"
#include "download/task_queue.h"

namespace qz {

class Catalogue;
class EngineEvents;
class WebSession;

class Downloader final : private TaskHandlers {
 public:
  /// events and catalogue (the albums listed, the list pacing) must outlive
  /// the downloader.
  Downloader(EngineEvents& events, Catalogue& catalogue);
  ~Downloader() override;

  /// Runs one download on the calling thread (the window's, in the window)
  /// and returns when it has ended, the front end kept responsive meanwhile.
  /// A start while a run is in progress is refused (started false).
  DownloadResult run(const DownloadRequest& request);
  /// True while a run started by run() goes.
  bool running() const { return downloading_.load(); }

  /// The end-of-run sync; null puts back the real one.
  void setFolderSync(FolderSync sync);

  EngineEvents& events() { return events_; }
  Catalogue& catalogue() { return catalogue_; }
  /// The web session of every request of the runs (the catalogue's).
  WebSession& web();
  DownloadRun& currentRun() { return run_; }
  /// The answers of the run's locked albums: set from the request when a
  /// run starts, wiped when it ends.
  AlbumAnswers& answers() { return answers_; }
  SavedPhotos& archive() { return archive_; }
  /// Takes each saved photo's size; hands the run's photos to the disk in
  /// batches.
  BatchedWriteback& writeback() { return writeback_; }
  TaskQueue& tasks() { return tasks_; }
  /// The smallest photo of the run whose writeback starts when it is saved
  /// (PhotoFile).
  std::uint64_t writebackFromBytes() const { return writebackFromBytes_; }
  /// A task of the run has finished, last thing it does: the front end's
  /// wait is woken when it was the run's last.
  void endTask();
  ProgressMeter& progress() { return progress_; }

  /// A fetched photo may wait to be saved until its worker's next task is
  /// under way (FetchPhoto): true while this run's photos may do so and a
  /// next task is queued.
  bool mayHoldPhoto();
  /// The real album and photo handlers of the queue; a caller that put in
  /// its own may use these to go on as a run would.
  TaskHandlers& engineHandlers() { return *this; }

  /// The album task: the album's photo list to one photo task per photo.
  void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) override;
  void FetchPhoto(const std::string& title, const std::string& address, const std::string& key,
                  const std::string& albumFolder, PhotoForm form) override;
  /// Saves the photo this worker holds.
  void WorkerIdle() override;

 private:
  /// Queues an album task per album, making its folder; with
  /// clearLeftovers, removes the temporary files a run left there first.
  void queueAlbumTasks(const DownloadRequest& request, bool clearLeftovers);
  std::string listLine(const std::string& accountFolder);
  /// The run's counters and lists as a value.
  DownloadResult resultOf(int threadCount) const;
  std::string completionText(const std::string& accountFolder, bool poolStarted,
                             const std::string& archiveNote);

  EngineEvents& events_;
  Catalogue& catalogue_;
  DownloadRun run_;
  AlbumAnswers answers_;
  SavedPhotos archive_;
  ProgressMeter progress_;
  BatchedWriteback writeback_;
  std::atomic<bool> downloading_{false};
  std::atomic<FolderSync> folderSync_;
  std::atomic<std::uint64_t> writebackFromBytes_{PhotoFile::kWritebackFromBytes};
  std::atomic<bool> mayHold_{false};
  int workerCount_ = 0;  // the thread count the running pool was started with
  TaskQueue tasks_;      // last: its workers stop before the rest goes
};

}  // namespace qz
