// A 128-bit digest of a file's bytes, to tell files of one size apart
// without comparing each with every other: equal digests are then confirmed
// byte for byte, so that a collision costs a comparison, never a photo.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace qz {

struct FileDigest {
  std::uint64_t low = 0, high = 0;
  bool operator==(const FileDigest& other) const {
    return low == other.low && high == other.high;
  }
  bool operator<(const FileDigest& other) const {
    return std::tie(low, high) < std::tie(other.low, other.high);
  }
};

/// The digest of the bytes read from fd (a C runtime descriptor) to its
/// end; false on a read error.
bool DigestOfDescriptor(int fd, FileDigest* digest);

/// The digest of the file at path (file-system encoding); false when it
/// cannot be read.
bool DigestOfFile(const std::string& path, FileDigest* digest);

}  // namespace qz
