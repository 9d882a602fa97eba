// Names and folders of saved photos, as the file system sees them.
#pragma once

#include <string>

namespace qz {

/// ToFileNamePart of title, checked again after the conversion to the file
/// system's encoding: an invalid double-byte sequence must not turn into a
/// separator there. Local code page in and out.
std::string SafeNamePart(const std::string& title);

/// A local-code-page path as a file-system path (UTF-8, "/" separators;
/// the bytes of a path given as bytes, LocalToFileSystem).
std::string ToFileSystemPath(const std::string& localPath);

}  // namespace qz
