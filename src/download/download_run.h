// DownloadRun: the state the tasks of one download run share.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ui/engine_results.h"

namespace qz {

struct DownloadRun {
  std::atomic<int> PendingTasks{0};
  std::atomic<int> PhotosFound{0};
  std::atomic<int> PhotosDone{0};
  std::atomic<int> SaveMode{0};
  // Beyond the counters the window shows: what a user needs to know after.
  std::atomic<int> PhotosFailed{0};
  std::atomic<int> PhotosRetried{0};
  std::atomic<int> AlbumsFailed{0};         // photo lists that could not be fetched
  std::atomic<int> PhotosAlreadySaved{0};   // found saved by an earlier run, not fetched
  std::atomic<long long> BytesReceived{0};  // photo bodies
  std::atomic<int> AlbumsOpening{0};        // album tasks whose photo list is not read yet
  std::atomic<int> PhotosReduced{0};   // saved at a smaller form: their largest was not known
  std::atomic<int> PhotosEnlarged{0};  // saved smaller before, now replaced by their largest form
  std::atomic<int> AlbumsShort{0};  // of AlbumsFailed: lists that brought fewer photos than listed
  // How the run goes, fixed when it starts.
  std::atomic<bool> SkipSaved{true};    // photos saved before are not fetched again
  std::atomic<bool> DryRun{false};      // list what would be fetched, save nothing
  std::atomic<bool> DiskFull{false};    // a photo could not be written for lack of space
  std::atomic<bool> PoolStarted{true};  // false: no worker ran, nothing was fetched

  // The account whose albums the run fetches (local code page), from the
  // run's request: written before its first task is queued, then only read.
  std::string account;

  // The end of the run, on the thread that started it (and read there).
  std::string SyncError;         // why the end-of-run sync failed; empty when it worked
  std::string FailureListPath;   // where this run's list went; empty when none was written
  std::string FailureListError;  // why the list could not be written; empty when it was

  void reset(int saveMode);
  void addFailure(FailedPhoto failure);
  std::vector<FailedPhoto> failures() const;
  void addPlanned(PlannedPhoto photo);
  std::vector<PlannedPhoto> planned() const;
  /// Photos saved, but not as the list named them (the reason says how).
  void addNote(FailedPhoto note);
  std::vector<FailedPhoto> notes() const;
  /// An album whose photo list brought another number of photos than the
  /// album list said (local code page), for the completion message.
  void addTotalsLine(std::string line);
  std::vector<std::string> totalsLines() const;
  /// A photo whose file holds a smaller form than its largest, saved now or
  /// by an earlier run: counted in PhotosReduced, and listed.
  void addReduced(FailedPhoto photo);
  std::vector<FailedPhoto> reducedPhotos() const;

 private:
  mutable std::mutex mutex_;
  std::vector<FailedPhoto> failures_;
  std::vector<PlannedPhoto> planned_;
  std::vector<FailedPhoto> notes_;
  std::vector<std::string> totalsLines_;
  std::vector<FailedPhoto> reduced_;
};

}  // namespace qz
