// DownloadRun: the counters and lists the tasks of one download run share
// (how the run goes is its RunSettings).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "download/list_record.h"
#include "ui/engine_results.h"

namespace qz {

/// The counts of one album folder of a run (two albums of one name share
/// their folder, and so their counts, as the archive does).
struct AlbumTally {
  std::atomic<int> listed{0};   // photos its lists named
  std::atomic<int> saved{0};    // written by this run
  std::atomic<int> skipped{0};  // saved by an earlier run, not fetched
  std::atomic<int> failed{0};   // not saved
  std::atomic<bool> listFailed{false};  // a photo list came short or not at all
};

struct DownloadRun {
  std::atomic<int> pendingTasks{0};
  std::atomic<int> photosFound{0};
  std::atomic<int> photosDone{0};
  // Beyond the counters the window shows: what a user needs to know after.
  std::atomic<int> photosFailed{0};
  std::atomic<int> photosRetried{0};
  std::atomic<int> albumsFailed{0};         // photo lists that could not be fetched
  std::atomic<int> photosAlreadySaved{0};   // found saved by an earlier run, not fetched
  std::atomic<long long> bytesReceived{0};  // photo bodies
  std::atomic<int> albumsOpening{0};        // album tasks whose photo list is not read yet
  std::atomic<int> photosReduced{0};   // saved at a smaller form: their largest was not known
  std::atomic<int> photosEnlarged{0};  // saved smaller before, now replaced by their largest form
  std::atomic<int> albumsShort{0};  // of albumsFailed: lists that brought fewer photos than listed
  // Photos the list gave an empty title (or one that is no text): named at
  // random. Counted, not listed: a photo without a title is no failure.
  std::atomic<int> photosUntitled{0};
  std::atomic<bool> diskFull{false};    // a photo could not be written for lack of space
  std::atomic<bool> poolStarted{true};  // false: no worker ran, nothing was fetched

  /// What the photo lists said, where the run records it (RunSettings).
  ListRecord listed;

  // The end of the run, on the thread that started it (and read there).
  std::string syncError;         // why the end-of-run sync failed; empty when it worked
  std::string failureListPath;   // where this run's list went; empty when none was written
  std::string failureListError;  // why the list could not be written; empty when it was

  void reset();
  /// An album of the run, in the order they were asked for.
  void addAlbum(const std::string& id, const std::string& name, const std::string& folder);
  /// The counts of the album folder (made on first use); the reference
  /// stays valid until reset().
  AlbumTally& tally(const std::string& folder);
  /// Each album folder's counts, in the order of the albums.
  std::vector<AlbumOutcome> albumOutcomes() const;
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
  /// by an earlier run: counted in photosReduced, and listed.
  void addReduced(FailedPhoto photo);
  std::vector<FailedPhoto> reducedPhotos() const;

 private:
  mutable std::mutex mutex_;
  std::vector<FailedPhoto> failures_;
  std::vector<PlannedPhoto> planned_;
  std::vector<FailedPhoto> notes_;
  std::vector<std::string> totalsLines_;
  std::vector<FailedPhoto> reduced_;
  std::vector<AlbumOutcome> albums_;  // the albums, without their counts
  std::map<std::string, AlbumTally> tallies_;
};

}  // namespace qz
