// DownloadRun: the state the tasks of one download run share.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace qz {

/// One photo that was not saved, for the failure list.
struct FailedPhoto {
  std::string albumFolder;  // local code page
  std::string title;
  std::string address;
  std::string reason;  // plain English
};

struct DownloadRun {
  std::atomic<int> PendingTasks{0};
  std::atomic<int> PhotosFound{0};
  std::atomic<int> PhotosDone{0};
  std::atomic<int> SaveMode{0};
  // Beyond the counters the window shows: what a user needs to know after.
  std::atomic<int> PhotosFailed{0};
  std::atomic<int> PhotosRetried{0};
  std::atomic<int> AlbumsFailed{0};     // photo lists that could not be fetched
  std::atomic<bool> DiskFull{false};    // a photo could not be written for lack of space
  std::atomic<bool> PoolStarted{true};  // false: no worker ran, nothing was fetched

  // The end of the run, on the thread that started it (and read there).
  std::string SyncError;         // why the end-of-run sync failed; empty when it worked
  std::string FailureListPath;   // where this run's list went; empty when none was written
  std::string FailureListError;  // why the list could not be written; empty when it was

  void reset(int saveMode);
  void addFailure(FailedPhoto failure);
  std::vector<FailedPhoto> failures() const;
  /// Photos saved, but not as the list named them (the reason says how).
  void addNote(FailedPhoto note);
  std::vector<FailedPhoto> notes() const;

 private:
  mutable std::mutex mutex_;
  std::vector<FailedPhoto> failures_;
  std::vector<FailedPhoto> notes_;
};

/// The process-wide run.
DownloadRun& CurrentRun();

}  // namespace qz
