// The album-list state of one engine, under one lock.
#include "catalogue/catalogue.h"

namespace qz {

bool Catalogue::claimRetrieval() {
  bool idle = false;
  return retrieving_.compare_exchange_strong(idle, true);
}

void Catalogue::endRetrieval() { retrieving_ = false; }

std::string Catalogue::photoListBase() {
  std::lock_guard<std::mutex> lock(mutex_);
  return photoListBase_;
}

void Catalogue::setPhotoListBase(const std::string& base) {
  std::lock_guard<std::mutex> lock(mutex_);
  photoListBase_ = base;
}

std::string Catalogue::problem() {
  std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

void Catalogue::setProblem(const std::string& problem) {
  std::lock_guard<std::mutex> lock(mutex_);
  problem_ = problem;
}

void Catalogue::clearListed() {
  std::lock_guard<std::mutex> lock(mutex_);
  listed_.clear();
  lastError_.clear();
}

void Catalogue::addListed(CurrentAlbum album) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string id = album.id;
  listed_[id] = std::move(album);
}

bool Catalogue::listedAlbum(const std::string& id, CurrentAlbum* album) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = listed_.find(id);
  if (found == listed_.end()) return false;
  *album = found->second;
  return true;
}

std::string Catalogue::lastError() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastError_;
}

void Catalogue::setLastError(const std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  lastError_ = error;
}

}  // namespace qz
