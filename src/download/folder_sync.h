// The end-of-run step that makes the saved photos durable.
#pragma once

#include <string>

namespace qz {

/// One sync of the file system of folder: false, with the reason, when it
/// failed (the photos may not be on disk).
using FolderSync = bool (*)(const std::string& folder, std::string* error);

}  // namespace qz
