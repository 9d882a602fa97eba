// Names and folders of saved photos, as the file system sees them.
#pragma once

#include <string>

namespace qz {

/// ToFileNamePart of title, checked again after the conversion to the file
/// system's encoding: an invalid double-byte sequence must not turn into a
/// separator there. Local code page in and out.
std::string SafeNamePart(const std::string& title);

/// The folder name of an album (local code page in and out): SafeNamePart
/// of its name, shortened to fit one file name. A name that is empty, or
/// that the account folder's own files use (the archive and its journal,
/// log and shared memory, the lock, the failure list, in any case of ASCII
/// letters and with trailing dots or spaces, which Windows drops), gets a
/// "_" before it; every other name stays as it is.
std::string AlbumFolderName(const std::string& albumName);

/// A local-code-page path as a file-system path (UTF-8, "/" separators;
/// the bytes of a path given as bytes, LocalToFileSystem).
std::string ToFileSystemPath(const std::string& localPath);

}  // namespace qz
