/*
 * Gathers albums and photos per folder until one call hands the whole record over. A vector keeps
 * the folders in order of first arrival and a map finds a folder's place in it; one mutex guards
 * both, since they must change together.
 */
#include "download/list_record.h"

#include <iterator>

namespace qz {

void ListRecord::addAlbum(const std::string& folder, const SelectedAlbum& album) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An existing entry keeps its index, so a folder's second album joins the first one's record.
  auto [it, fresh] = byFolder_.emplace(folder, folders_.size());
  if (fresh) folders_.push_back({folder, {}, {}});
  folders_[it->second].albums.push_back(album);
}

void ListRecord::add(const std::string& folder, std::vector<RecordedPhoto> photos) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byFolder_.find(folder);
  if (it == byFolder_.end()) return;
  std::vector<RecordedPhoto>& kept = folders_[it->second].photos;
  if (kept.empty()) {
    kept = std::move(photos);
  } else {
    kept.insert(kept.end(), std::make_move_iterator(photos.begin()),
                std::make_move_iterator(photos.end()));
  }
}

std::vector<RecordedFolder> ListRecord::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Indexes left here would point past the end of the emptied vector.
  byFolder_.clear();
  std::vector<RecordedFolder> taken;
  taken.swap(folders_);
  return taken;
}

}  // namespace qz
