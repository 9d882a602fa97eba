// What albums and photos print on stdout: tab-separated lines, or with
// --json one JSON array (UTF-8, fixed field names).
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "ui/engine_events.h"

namespace qz {

/// UTF-8 fields as one tab-separated line, newline included: a tab, CR, LF or backslash inside a
/// field is written as \t, \r, \n or \\ and other controls are left out (TsvField), so that one
/// record is always one line.
std::string TsvLine(const std::vector<std::string>& utf8Fields);

/// One line or object per album row: name, type, description, count, id,
/// each as the album table gives it back (CellText).
void PrintAlbumList(const std::vector<AlbumRow>& albums, bool json);

/// One line or object per photo: title, url (the address), key.
void PrintPhotoList(const std::vector<ListedPhoto>& photos, bool json);

}  // namespace qz
