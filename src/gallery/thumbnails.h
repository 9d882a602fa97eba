// The small pictures of one album, kept in a hidden folder of the album
// folder (.thumbs/) under names that depend on the photo file's name and
// size: made once, reused by every later run, remade when the photo changes.
#pragma once

#include <string>
#include <vector>

#include "gallery/album_record.h"

namespace qz {

/// ".thumbs".
const char* ThumbnailFolderName();

struct ThumbnailCount {
  int made = 0;     ///< made by this call
  int reused = 0;   ///< there from an earlier call
  int failed = 0;   ///< a photo that could not be read as a picture
  int removed = 0;  ///< small pictures of photos no longer in the album
};

/// For each photo of record, in order: the address of its small picture
/// relative to the album folder (".thumbs/NAME.jpg", UTF-8), or empty when
/// it has none (not saved, a video, a kind MakeThumbnail does not read, or
/// unreadable). Makes the missing ones; removes the folder's small pictures
/// that no photo names. albumFolder is a file-system path (UTF-8).
std::vector<std::string> PrepareThumbnails(const std::string& albumFolder,
                                           const AlbumRecord& record, ThumbnailCount* count);

/// The address PrepareThumbnails gives the photo at index of record when
/// its small picture is there now; empty otherwise. Makes nothing.
std::string ExistingThumbnail(const std::string& albumFolder, const AlbumRecord& record,
                              std::size_t index);

}  // namespace qz
