// A path as the user reads it in a text: with the system's own separator.
// The program builds paths with "/", which the Windows file API takes too,
// but a Windows user reads and pastes paths with "\". One implementation per
// system.
#pragma once

#include <string>

namespace qz {

/// path (local code page or UTF-8: "/" is never part of a character there)
/// with every "/" as the system's separator.
std::string ShownPath(std::string path);

}  // namespace qz
