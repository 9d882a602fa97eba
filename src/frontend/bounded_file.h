// Reading a small local file the user names (cookies, settings) whole, but
// only a regular file and only up to a bound: a FIFO, a device or a folder is
// refused before anything is read, and a file past the bound is refused
// rather than read into memory.
#pragma once

#include <cstddef>
#include <string>

namespace qz {

/// Reads the regular file at path (UTF-8; bytes on Linux) into *text. False
/// with *err saying why ("No such file or directory", "not a regular file",
/// "larger than 1 MiB", ...) when it cannot be opened, is no regular file or
/// holds more than bound bytes. *missing, when given, tells whether it failed
/// because nothing is at path. One implementation per system
/// (bounded_file_*.cc).
bool ReadRegularFile(const std::string& path, size_t bound, std::string* text, std::string* err,
                     bool* missing = nullptr);

/// "256 KiB", "1 MiB", "100 bytes": a bound as the messages give it.
std::string BoundText(size_t bound);

}  // namespace qz
