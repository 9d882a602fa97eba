// The gallery: pages to look at the saved albums in a browser, opened from
// the file system with a double click, loading nothing from the network.
// Called at the end of a download, and safe to call again at any time: the
// pages are made from the album folders' metadata files alone.
#pragma once

#include <string>

namespace qz {

/// Writes index.html in the album folder (local code page, as the download
/// names it) from its 相册信息.json, making the missing small pictures in
/// its hidden .thumbs folder first. The page is written whole (a temporary
/// file, then renamed over the old page). False with the reason when the
/// metadata cannot be read or the page cannot be written; a photo that
/// cannot be made small is shown as it is.
bool WriteAlbumGallery(const std::string& albumFolder, std::string* err);

/// Writes index.html in the account folder (local code page): one tile per
/// folder in it that holds a readable 相册信息.json, those of earlier runs
/// too, in the order of the folder names. Makes no small picture: a cover
/// is the album's first picture, small when its album page made it so.
/// Written whole; false with the reason when it cannot be written.
bool WriteAccountGallery(const std::string& accountFolder, std::string* err);

/// The line a front end shows after a run that wrote the account page:
/// "相册浏览页: PATH" (UTF-8), PATH the page's path as given.
std::string GalleryLine(const std::string& accountPagePath);

/// "index.html".
const char* GalleryPageName();

}  // namespace qz
