// A small file read whole, on either system.
#pragma once

#include <string>

namespace qz {

/// The bytes of the file at path (a file-system path, UTF-8). False with
/// the system's reason when it cannot be opened or read, or holds more than
/// maxBytes.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                   std::string* error);

}  // namespace qz
