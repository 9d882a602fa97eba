// The file --log appends to: opened before the engine is made, so that a
// path that cannot be written stops the program at once. One implementation
// per system.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace qz {

/// Opens path (UTF-8) for appending, made readable only by this user when
/// new; a link there is not followed. Null, with *err, on failure.
std::shared_ptr<std::FILE> OpenLogFile(const std::string& path, std::string* err);

}  // namespace qz
