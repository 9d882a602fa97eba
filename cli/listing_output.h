// What albums and photos print on stdout: tab-separated lines, or with
// --json one JSON array (UTF-8, fixed field names).
#pragma once

#include <vector>

#include "cli/headless_front_end.h"
#include "cli/photo_listing.h"

namespace qz {

/// One line or object per album row: name, type, description, count, id.
void PrintAlbumList(HeadlessTable& table, bool json);

/// One line or object per photo: title, url (the address), key.
void PrintPhotoList(const std::vector<ListedPhoto>& photos, bool json);

}  // namespace qz
