// RunContext: what the tasks of one download run (or one photo listing)
// share, built by the run and handed to every task handler.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "download/photo_file.h"
#include "ui/engine_requests.h"

namespace qz {

class AlbumAnswers;
class BatchedWriteback;
class Catalogue;
class EngineEvents;
class ProgressMeter;
class SavedPhotos;
class TaskQueue;
class WebSession;
struct DownloadRun;

/// How a run goes, fixed before its first task is queued.
struct RunSettings {
  /// The account whose albums the run fetches (local code page), as the
  /// request asked: a number typed while the run goes changes nothing.
  std::string account;
  PhotoNaming naming = PhotoNaming::kByTitle;
  bool skipSaved = true;  ///< photos saved before are not fetched again
  bool dryRun = false;    ///< list what would be fetched, save nothing
  /// The photos are listed, not fetched: titles stay as their lists give them.
  bool listing = false;
  /// The lists' facts of each photo are kept (DownloadRun::listed) for the
  /// end of the run: the files' times, the metadata files.
  bool recordLists = false;
  /// Each album folder gets its metadata file at the end of the run.
  bool metadata = true;
  /// ... and, from it, its pages (Downloader::setFolderPages).
  bool pages = true;
  /// The smallest photo whose writeback starts when it is saved (PhotoFile).
  std::uint64_t writebackFromBytes = PhotoFile::kWritebackFromBytes;
  /// A fetched photo may wait to be saved until its worker's next task is
  /// under way (FetchPhoto).
  bool mayHold = false;
};

/// The parts of one run. Every part may be used from any worker thread; the
/// settings are only read once the run's tasks go.
struct RunContext {
  EngineEvents& events;
  /// The session every request of the run goes through.
  WebSession& web;
  /// The pace of the list requests and the albums' turns at the photo key.
  Catalogue& lists;
  /// The run's counters and lists.
  DownloadRun& run;
  SavedPhotos& archive;
  TaskQueue& tasks;
  ProgressMeter& progress;
  /// Takes each saved photo's size; hands the run's photos to the disk in
  /// batches.
  BatchedWriteback& writeback;
  /// The answers of the run's locked albums.
  AlbumAnswers& answers;
  RunSettings settings;
  /// Tasks inside endTask(), the last thing each does.
  std::atomic<int> ending{0};

  /// A task of the run has finished, last thing it does: the front end's
  /// wait is woken when it was the run's last.
  void endTask();
  /// Returns once no task is inside endTask(): after the run's last task
  /// has ended, nothing of the run touches the context or the front end.
  void waitForEndings() const;
  /// True while the run's photos may be held (settings.mayHold) and a next
  /// task is queued: a photo held with none queued would wait for its
  /// worker's idle call, and saved at once it ends sooner.
  bool mayHoldPhoto();
};

}  // namespace qz
