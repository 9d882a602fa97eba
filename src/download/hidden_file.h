// The program's own files in a save folder (the download archive and its
// log, the folder's lock) are hidden from a folder's listing on Windows;
// on Linux their leading dot hides them. One implementation per system.
#pragma once

#include <string>

namespace qz {

/// Gives the file at path (UTF-8, ToFileSystemPath's form) the hidden
/// attribute where it exists; false when it exists and could not get it.
bool HideFile(const std::string& path);

}  // namespace qz
