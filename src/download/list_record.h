// ListRecord: what the photo lists of a run said of each album folder's
// photos, in list order, for the work done once the run's tasks are over
// (the files' times, the metadata file).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "download/photo_list.h"
#include "ui/engine_requests.h"

namespace qz {

/// One photo as its list named it (texts in the local code page but the
/// facts' and the failure's, UTF-8).
struct RecordedPhoto {
  std::string title;    ///< as listed (empty when it had none)
  std::string address;  ///< the picture the run asks for
  std::string key;      ///< the photo's key where the list names one
  bool reduced = false;  ///< the address is a smaller form
  /// Why the list's entry cannot be fetched; empty when it can.
  std::string failure;
  PhotoFacts facts;
};

/// The albums of one folder and their photos.
struct RecordedFolder {
  std::string folder;                 ///< the album folder (local code page)
  std::vector<SelectedAlbum> albums;  ///< the albums saved into it, as selected
  std::vector<RecordedPhoto> photos;  ///< in the order their lists named them
};

/// Every method may be called from any thread.
class ListRecord {
 public:
  /// An album of the run and its folder, before its task is queued.
  void addAlbum(const std::string& folder, const SelectedAlbum& album);
  /// Photos of a folder's list, in list order after those added before.
  /// A folder no album was added for is not recorded.
  void add(const std::string& folder, std::vector<RecordedPhoto> photos);
  /// The folders in the order their first album was added; clears the record.
  std::vector<RecordedFolder> take();

 private:
  std::mutex mutex_;
  std::vector<RecordedFolder> folders_;
  std::map<std::string, size_t> byFolder_;  // index into folders_
};

}  // namespace qz
