// What albums and photos print on stdout: tab-separated lines, or with
// --json one JSON array (UTF-8, fixed field names).
#pragma once

#include <vector>

#include "engine/engine.h"
#include "ui/engine_events.h"

namespace qz {

/// One line or object per album row: name, type, description, count, id,
/// each as the album table gives it back (CellText).
void PrintAlbumList(const std::vector<AlbumRow>& albums, bool json);

/// One line or object per photo: title, url (the address), key.
void PrintPhotoList(const std::vector<ListedPhoto>& photos, bool json);

}  // namespace qz
