// The metadata file of an album folder (相册信息.json): the album and its
// photos in list order, as the lists and the archive tell them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "download/list_record.h"
#include "download/saved_photos.h"

namespace qz {

/// The file's name in an album folder (local code page).
const std::string& AlbumMetadataFileName();

/// One photo of the file: what its list said, the file that holds it, and
/// why the run could not save it (UTF-8; empty when nothing failed).
struct MetadataPhoto {
  const RecordedPhoto* listed = nullptr;
  SavedFile file;
  std::string failure;
};

struct AlbumMetadata {
  std::string account;         ///< local code page
  const SelectedAlbum* album;  ///< the folder's first album
  std::string folderName;      ///< the folder's own name (local code page)
  std::vector<MetadataPhoto> photos;
  int64_t written = 0;         ///< Unix seconds
};

/// The file's text: one JSON object, UTF-8 (format 1).
std::string AlbumMetadataText(const AlbumMetadata& metadata);

}  // namespace qz
