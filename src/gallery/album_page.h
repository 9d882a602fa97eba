// The page of one album (index.html in its folder): its photos in the
// album's order as a grid of small pictures, title, description and date
// under each; a click shows the photo large; videos play in place.
#pragma once

#include <string>
#include <vector>

#include "gallery/album_record.h"

namespace qz {

/// The page's HTML (UTF-8). thumbnails[i] is the address of photo i's small
/// picture relative to the album folder, or empty: then the photo itself is
/// shown small. Every text of record is escaped, every file name
/// URL-escaped.
std::string AlbumPageHtml(const AlbumRecord& record, const std::vector<std::string>& thumbnails);

/// The address of a file below the page's folder: each "/"-separated part
/// URL-escaped.
std::string RelativeAddress(const std::string& path);

}  // namespace qz
