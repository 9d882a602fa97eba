// Temporary photo files that a run left behind when it ended without closing
// them. Where the system has no unnamed files (Windows, some Linux file
// systems) a photo is written to a named ".qzalbum-*.part" file first; the
// system removes it when the program is killed, but not on a power loss, and
// not when the kill comes between making the file and marking it. The next
// run into the folder removes them before it saves anything there.
#pragma once

#include <string>

namespace qz {

/// The name a named temporary file gets: prefix, a random part, suffix.
inline constexpr char kTemporaryPrefix[] = ".qzalbum-";
inline constexpr char kTemporarySuffix[] = ".part";

/// True when name has the form of a named temporary file.
bool IsTemporaryName(const std::string& name);

/// Removes every named temporary file in the folder at path (UTF-8, as
/// ToFileSystemPath gives it); returns how many. Only for a run that holds
/// the account folder's lock: another run's files would still be in use.
int RemoveLeftTemporaries(const std::string& path);

}  // namespace qz
