// The state one download run shares among its tasks.
#include "download/download_run.h"

namespace qz {

void DownloadRun::reset(int saveMode) {
  PendingTasks = 0;
  PhotosDone = 0;
  PhotosFound = 0;
  PhotosFailed = 0;
  PhotosRetried = 0;
  AlbumsFailed = 0;
  PhotosAlreadySaved = 0;
  BytesReceived = 0;
  AlbumsOpening = 0;
  PhotosReduced = 0;
  PhotosEnlarged = 0;
  AlbumsShort = 0;
  PoolStarted = true;
  DiskFull = false;
  account.clear();
  SyncError.clear();
  FailureListPath.clear();
  FailureListError.clear();
  SaveMode = saveMode;
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.clear();
  planned_.clear();
  notes_.clear();
  totalsLines_.clear();
  reduced_.clear();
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

void DownloadRun::addFailure(FailedPhoto failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back(std::move(failure));
}

std::vector<FailedPhoto> DownloadRun::failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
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
  ++PhotosReduced;
}

std::vector<FailedPhoto> DownloadRun::reducedPhotos() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reduced_;
}

}  // namespace qz
