// The file-system calls over the wide-character Win32 API.
//
// Durability: a user's account cannot flush a whole volume, so each photo is
// flushed by its worker before it gets its name (photo_file's seam), and the
// end of a run flushes the save folder's own entries.
#include "download/file_system.h"

#include <windows.h>

#include "download/wide_path.h"

namespace qz {

bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0;
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::FILE* OpenForWriting(const std::string& path) {
  return _wfopen(WidePath(path).c_str(), L"wb");
}

void FlushFilesBelow(const std::string& folder) {
  HANDLE dir = CreateFileW(WidePath(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return;
  FlushFileBuffers(dir);
  CloseHandle(dir);
}

}  // namespace qz
