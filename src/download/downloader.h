// Downloader: one engine's download runs. It owns what the tasks of a run
// share (the counters and failure list, the saved-photos archive, the task
// queue and its workers, the progress shown).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "download/album_answer.h"
#include "download/batched_writeback.h"
#include "download/download_request.h"
#include "download/download_run.h"
#include "download/folder_pages.h"
#include "download/folder_sync.h"
#include "download/photo_file.h"
#include "download/progress.h"
#include "download/run_context.h"
#include "download/saved_photos.h"
#include "download/task_queue.h"

namespace qz {

class Catalogue;
class EngineEvents;
class WebSession;

/// One engine's download runs. Each run builds its RunContext (the parts
/// below, the run's settings) and the task handlers take it; nothing is
/// handed out.
class Downloader final : private TaskHandlers {
 public:
  /// events, web (the session of every request of the runs) and lists (the
  /// pace of the list requests) must outlive the downloader.
  Downloader(EngineEvents& events, WebSession& web, Catalogue& lists);
  ~Downloader() override;

  /// Runs one download on the calling thread (the window's, in the window)
  /// and returns when it has ended, the front end kept responsive meanwhile.
  /// A start while a run is in progress is refused (started false).
  DownloadResult run(const DownloadRequest& request);
  /// True while a run started by run() goes.
  bool running() const { return downloading_.load(); }

  /// The photos of one album of account, collected on this thread without
  /// saving anything: the album task as a run has it, its photo tasks taken
  /// instead of fetched. Its counts are its own, not a run's.
  PhotoListResult listPhotos(const std::string& account, const SelectedAlbum& album,
                             const std::map<std::string, std::string>& answers);

  /// The end-of-run sync; null puts back the real one.
  void setFolderSync(FolderSync sync);
  /// What the end of a run makes from the metadata files (the gallery);
  /// null: nothing. Set before the first run.
  void setFolderPages(FolderPages pages) { folderPages_ = std::move(pages); }
  /// Arms the archive's kill point name at its count-th pass (tests).
  void armKillPoint(const std::string& name, long count);
  /// Stops the workers, waiting for none; a run still going ends.
  void stopWorkers();
  /// What an album task does instead of reading the album's photo list
  /// (tests: a list of their own); it ends the task as the real one does.
  /// Null puts back the dialect's own.
  using AlbumExpansion = std::function<void(RunContext& context, const AlbumTask& album)>;
  void setAlbumExpansion(AlbumExpansion expand);

 private:
  /// The album task: the album's photo list to one photo task per photo.
  void expandAlbum(WorkerSlot& worker, const AlbumTask& album) override;
  void fetchPhoto(WorkerSlot& worker, const std::string& title, const std::string& address,
                  const std::string& key, const std::string& albumFolder,
                  PhotoForm form) override;
  /// Saves the photo this worker holds.
  void workerIdle(WorkerSlot& worker) override;

  /// Queues an album task per album, making its folder; with
  /// clearLeftovers, removes the temporary files a run left there first.
  void queueAlbumTasks(const RunContext& context, const DownloadRequest& request,
                       bool clearLeftovers);
  std::string listLine(const std::string& accountFolder);
  /// The run's counters and lists as a value.
  DownloadResult resultOf(const RunSettings& settings, int threadCount) const;
  std::string completionText(const std::string& accountFolder, bool poolStarted,
                             const std::string& archiveNote, const AlbumAnswers& answers);

  EngineEvents& events_;
  WebSession& web_;
  Catalogue& lists_;
  DownloadRun run_;
  SavedPhotos archive_;
  ProgressMeter progress_;
  BatchedWriteback writeback_;
  std::atomic<bool> downloading_{false};
  std::atomic<FolderSync> folderSync_;
  FolderPages folderPages_;
  /// The context of the run going; the handlers run only while it goes.
  std::atomic<RunContext*> context_{nullptr};
  AlbumExpansion expansion_;  // set while no run goes
  int workerCount_ = 0;  // the thread count the running pool was started with
  TaskQueue tasks_;      // last: its workers stop before the rest goes
};

}  // namespace qz
