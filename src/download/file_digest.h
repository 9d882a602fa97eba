// The SHA-256 digest of a file's bytes, to tell files of one size apart
// without comparing each with every other: no one can make two files of
// other bytes with one digest, so equal digests are taken for equal bytes.
#pragma once

#include <string>

#include "facilities/sha256.h"

namespace qz {

using FileDigest = Sha256::Digest;

/// The digest of the file at path (file-system encoding); false when it
/// cannot be read.
bool DigestOfFile(const std::string& path, FileDigest* digest);

}  // namespace qz
