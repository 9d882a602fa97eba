// The album-list outcomes of one engine, under one lock.
#include "catalogue/catalogue.h"

namespace qz {

bool Catalogue::claimRetrieval() {
  bool idle = false;
  return retrieving_.compare_exchange_strong(idle, true);
}

void Catalogue::endRetrieval() { retrieving_ = false; }

std::string Catalogue::problem() {
  std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

void Catalogue::setProblem(const std::string& problem) {
  std::lock_guard<std::mutex> lock(mutex_);
  problem_ = problem;
}

void Catalogue::clearLastError() {
  std::lock_guard<std::mutex> lock(mutex_);
  lastError_.clear();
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
