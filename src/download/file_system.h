// The file-system calls of a download, one implementation per system.
//
// Paths are UTF-8 with "/" separators (ToFileSystemPath's form); on Windows
// they reach the wide-character API, so any Unicode folder works.
#pragma once

#include <string>

namespace qz {

/// Asks the system for one folder; true when it made it.
bool MakeFolder(const std::string& path);

/// True when path names an existing folder.
bool IsFolder(const std::string& path);

/// True when the folder name (UTF-8) of parent, as a folder on the way to a
/// file, reaches an existing folder. On Linux that is a folder of exactly
/// that name; on Windows also the folder the system makes of it (a single
/// trailing dot dropped), but not one a path through it misses (a trailing
/// space, which the system keeps there but dropped when it made the
/// folder) nor a device.
bool IsFolderOnTheWay(const std::string& parent, const std::string& name);

/// True when path itself is a symbolic link (on Windows also a junction),
/// whatever it points to; the link is not followed.
bool IsLink(const std::string& path);

/// The folder path with the links in it resolved, as an absolute path: the
/// form in which a file below it can be opened without following a link,
/// since the folders a user linked are then no links. The path as given
/// when it cannot be resolved; on Windows always as given.
std::string ResolvedFolder(const std::string& path);

/// Makes what was written below folder durable at the end of a run. True
/// when that is done (or there is no folder); false with the reason.
bool FlushFilesBelow(const std::string& folder, std::string* error);

/// Asks the system to write what was saved below folder to disk, and waits
/// for it; no report (FlushFilesBelow makes it durable). Where each photo
/// is flushed as it is saved, nothing.
void WriteOutFilesBelow(const std::string& folder);

/// Puts text in the file path whole or not at all: written beside it under
/// a temporary name, synced, then renamed over it. False with the reason
/// ("cannot create / write / put the list in place: ..."), nothing left.
/// sync false: not synced here, as FlushFilesBelow follows (where that
/// flushes only folders, on Windows, the file is synced anyway).
bool WriteListFile(const std::string& path, const std::string& text, std::string* error,
                   bool sync = true);

/// Removes the file path; errors are ignored.
void RemovePlainFile(const std::string& path);

}  // namespace qz
