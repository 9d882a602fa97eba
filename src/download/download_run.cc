// The state one download run shares among its tasks.
#include "download/download_run.h"

#include <algorithm>

namespace qz {

// Call it only while no task runs: the counters are cleared one by one without the lock, and
// clearing tallies_ ends every reference tally() gave out.
void DownloadRun::reset() {
  pendingTasks = 0;
  photosDone = 0;
  photosFound = 0;
  photosFailed = 0;
  photosRetried = 0;
  albumsFailed = 0;
  photosAlreadySaved = 0;
  bytesReceived = 0;
  albumsOpening = 0;
  photosReduced = 0;
  photosEnlarged = 0;
  albumsShort = 0;
  photosUntitled = 0;
  poolStarted = true;
  diskFull = false;
  syncError.clear();
  failureListPath.clear();
  failureListError.clear();
  listed.take();
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.clear();
  planned_.clear();
  notes_.clear();
  totalsLines_.clear();
  reduced_.clear();
  albums_.clear();
  tallies_.clear();
}

void DownloadRun::addAlbum(const std::string& id, const std::string& name,
                           const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  AlbumOutcome album;
  album.id = id;
  album.name = name;
  album.folder = folder;
  albums_.push_back(std::move(album));
  // An album's task can be queued before this call, so a worker may already have counted into the
  // folder; try_emplace leaves an existing tally as it is.
  tallies_.try_emplace(folder);
}

AlbumTally& DownloadRun::tally(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The reference outlives the lock because a map entry stays in place when others are added, and
  // its counts are atomics that tasks change without the lock.
  return tallies_[folder];
}

std::vector<AlbumOutcome> DownloadRun::albumOutcomes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<AlbumOutcome> out;
  for (const AlbumOutcome& album : albums_) {
    // Albums sharing a folder share one tally, so a second entry would report its photos twice.
    // With ids 7 and 9 in one folder, the result is one entry for 7 with 9 in alsoIds.
    auto shared = std::find_if(out.begin(), out.end(), [&](const AlbumOutcome& earlier) {
      return earlier.folder == album.folder;
    });
    if (shared != out.end()) {
      shared->alsoIds.push_back(album.id);
      continue;
    }
    AlbumOutcome counted = album;
    auto found = tallies_.find(album.folder);
    if (found != tallies_.end()) {
      const AlbumTally& t = found->second;
      counted.listed = t.listed.load();
      counted.saved = t.saved.load();
      counted.skipped = t.skipped.load();
      counted.failed = t.failed.load();
      counted.listFailed = t.listFailed.load();
    }
    out.push_back(std::move(counted));
  }
  return out;
}

void DownloadRun::addTotalsLine(std::string line) {
  std::lock_guard<std::mutex> lock(mutex_);
  totalsLines_.push_back(std::move(line));
}

std::vector<std::string> DownloadRun::totalsLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return totalsLines_;
}

void DownloadRun::addPlanned(PlannedPhoto photo) {
  std::lock_guard<std::mutex> lock(mutex_);
  planned_.push_back(std::move(photo));
}

std::vector<PlannedPhoto> DownloadRun::planned() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return planned_;
}

// Only lists the photo; unlike addReduced, it leaves the matching counter, photosFailed, to the
// caller.
void DownloadRun::addFailure(FailedPhoto failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back(std::move(failure));
}

std::vector<FailedPhoto> DownloadRun::failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while tasks add more.
  return failures_;
}

void DownloadRun::addNote(FailedPhoto note) {
  std::lock_guard<std::mutex> lock(mutex_);
  notes_.push_back(std::move(note));
}

std::vector<FailedPhoto> DownloadRun::notes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return notes_;
}

void DownloadRun::addReduced(FailedPhoto photo) {
  std::lock_guard<std::mutex> lock(mutex_);
  reduced_.push_back(std::move(photo));
  // Raised before the lock is released, so each photo in a list copied by reducedPhotos() is
  // already counted.
  ++photosReduced;
}

std::vector<FailedPhoto> DownloadRun::reducedPhotos() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reduced_;
}

}  // namespace qz
