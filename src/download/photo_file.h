// Writing one photo into its album folder.
//
// The bytes go to an unnamed temporary file in the folder, which is linked
// under its final name only when complete, and never over an existing file:
// an exit in the middle leaves no truncated photo, and no photo replaces
// another.
#pragma once

#include <string>
#include <string_view>

namespace qz {

enum SaveModeValue : int { kSaveByTitle = 0, kSaveByRandomName = 1 };

/// Saves bytes in folder (local code page) named by title (mode 0) or at
/// random (mode 1) with the suffix ".JPG". A title already taken gets "_"
/// and a random text; a random name already taken is drawn again. Names too
/// long for the file system are shortened at a character boundary. False,
/// with a plain-English reason, when nothing could be written.
bool SavePhotoFile(const std::string& folder, const std::string& title, std::string_view bytes,
                   int saveMode, std::string* savedName, std::string* error);

}  // namespace qz
