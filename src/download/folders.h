// Folder preparation: creating a folder path, and making a title safe as one
// file or folder name.
//
// Texts are in the local code page. A character is one byte, or a lead byte
// 0x81-0xFE with the byte after it (four bytes for GB18030's four-byte
// forms); a "\" that is the second byte of a character is no separator.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qz {

/// The folders MakeDirectoryPath asks the system for, in order: "\" becomes
/// "/", one trailing separator goes, then every prefix up to each segment
/// ("/tmp/x" gives "", "/tmp", "/tmp/x"; "a//b" gives "a", "a/", "a//b").
/// Empty when the path is empty or a single separator.
std::vector<std::string> DirectoryRequests(const std::string& path);

/// Creates path and every missing folder above it. Both "\" and "/" separate;
/// folders are created with "/". True when the normalised path names an
/// existing directory. Path in the local code page.
bool MakeDirectoryPath(const std::string& path);

/// One safe name component: characters a file name may not hold become "_",
/// double-byte characters are kept whole, an all-dots name becomes "_".
/// A lead byte before a byte that cannot end a character stands alone, so
/// that no "/" or control byte survives inside a broken pair.
std::string ToFileNamePart(const std::string& title);

/// stem, shortened at a character boundary so that the UTF-8 form of
/// stem + suffix takes at most maxBytes bytes (a Linux file name holds 255).
/// Returns the (possibly shortened) stem; empty when not even suffix fits.
std::string FitFileName(const std::string& stem, const std::string& suffix, size_t maxBytes = 255);

}  // namespace qz
