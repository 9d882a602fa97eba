// The file-system calls of a download, one implementation per system.
//
// Paths are UTF-8 with "/" separators (ToFileSystemPath's form); on Windows
// they reach the wide-character API, so any Unicode folder works.
#pragma once

#include <cstdio>
#include <string>

namespace qz {

/// Asks the system for one folder; true when it made it.
bool MakeFolder(const std::string& path);

/// True when path names an existing folder.
bool IsFolder(const std::string& path);

/// Opens path for writing in binary mode, truncating it; null on failure.
std::FILE* OpenForWriting(const std::string& path);

/// Makes what was written below folder durable at the end of a run.
void FlushFilesBelow(const std::string& folder);

}  // namespace qz
