// Album expansion: one album task to one photo task per photo.
#pragma once

#include <string>

namespace qz {

/// Fetches the album's photo list (PhotoListBase, friend number read now),
/// adds its photos to PhotosFound and queues one photo task per title.
void ExpandAlbum(const std::string& albumId, const std::string& albumFolder);

/// The photo-list address of an album.
std::string PhotoListAddress(const std::string& friendNumber, const std::string& albumId);

}  // namespace qz
