// The end of a run for each album folder: the saved photos take their own
// time, and the folder its metadata file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "download/list_record.h"
#include "ui/engine_results.h"

namespace qz {

class SavedPhotos;

/// What FinishAlbumFolders did.
struct FolderEnd {
  int timesSet = 0;       ///< files whose modification time was changed
  int timesFailed = 0;    ///< files whose time could not be set
  int metadataFiles = 0;  ///< metadata files written
  /// Why a metadata file could not be written (plain English), the first
  /// such; empty when all were.
  std::string metadataError;
};

/// For every recorded folder that is no symbolic link: each photo its list gave a time and the
/// archive knows a file of (archive before its end()) gets the time it was
/// taken, else uploaded, unless it has it already; with metadata, the folder's
/// metadata file (AlbumMetadataText) is written whole or not at all, the photos
/// that failed (failures, the run's list) marked. account: local code page;
/// now: Unix seconds. syncFollows: the folders' file system is synced after
/// (FlushFilesBelow), so that each file need not be synced by itself.
FolderEnd FinishAlbumFolders(const std::vector<RecordedFolder>& folders, SavedPhotos& archive,
                             const std::vector<FailedPhoto>& failures, const std::string& account,
                             bool metadata, bool syncFollows, int64_t now);

}  // namespace qz
