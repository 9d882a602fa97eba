// The small picture of one photo, made from the photo's bytes: a JPEG that
// fits a square box, for the grid of an album's page. One implementation per
// system (libjpeg-turbo on Linux, the system's imaging component on Windows).
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// The longest side, in pixels, of a small picture: twice the grid's tile
/// width, for screens of two pixels per point.
inline constexpr int kThumbnailBox = 360;

/// True when MakeThumbnail reads pictures of this file name's kind (its
/// suffix, in any case).
bool ThumbnailReads(std::string_view fileName);

/// Makes the small picture of the photo at source (a file-system path,
/// UTF-8): scaled down to fit box x box (never up), as JPEG bytes in *jpeg.
/// False with the reason when the photo cannot be read as a picture.
bool MakeThumbnail(const std::string& source, int box, std::string* jpeg, std::string* error);

}  // namespace qz
