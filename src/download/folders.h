// Folder preparation: creating a folder path, and making a title safe as one
// file or folder name.
#pragma once

#include <string>

namespace qz {

/// Creates path and every missing folder above it. Both "\" and "/" separate;
/// folders are created with "/". True when the normalised path names an
/// existing directory. Path in the local code page.
bool MakeDirectoryPath(const std::string& path);

/// One safe name component: characters a file name may not hold become "_",
/// double-byte characters are kept whole, an all-dots name becomes "_".
std::string ToFileNamePart(const std::string& title);

}  // namespace qz
