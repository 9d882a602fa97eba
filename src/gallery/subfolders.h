// The folders directly in one folder, one implementation per system.
#pragma once

#include <string>
#include <vector>

namespace qz {

/// The names (UTF-8) of the folders in the folder at path (a file-system
/// path), links and names that start with "." left out; sorted by their
/// bytes. Empty when the folder cannot be read.
std::vector<std::string> SubfolderNames(const std::string& path);

}  // namespace qz
