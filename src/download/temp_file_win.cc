// The photo's temporary file on Windows: a ".qzalbum-*.part" file opened
// with _wopen (create-new), flushed (_commit, FlushFileBuffers) and closed
// once complete, then moved to its name by MoveFileExW without
// MOVEFILE_REPLACE_EXISTING, which fails rather than replace a file. A
// named photo is thus always whole on disk; a user cannot flush a volume.
#include "download/temp_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "download/random_name.h"
#include "text/wide_path.h"

namespace qz {

int OpenTemporary(const std::string& dir, std::string* tempPath) {
  for (int draw = 0; draw < 100; ++draw) {
    std::string path = dir + "/.qzalbum-" + MakeRandomName() + ".part";
    int fd = _wopen(WidePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      *tempPath = path;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return -1;
}

bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    int n = _write(fd, p, chunk);
    if (n < 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void StartWriteback(int, std::uint64_t, std::uint64_t) {}

bool EmptyTemporary(int fd) { return _chsize_s(fd, 0) == 0 && _lseeki64(fd, 0, SEEK_SET) == 0; }

bool LinkTemporary(int* fd, std::string* tempPath, const std::string& finalPath) {
  if (*fd >= 0) {
    const bool flushed = _commit(*fd) == 0;
    const bool closed = _close(*fd) == 0;
    *fd = -1;
    if (!flushed || !closed) return false;
  }
  if (MoveFileExW(WidePath(*tempPath).c_str(), WidePath(finalPath).c_str(),
                  MOVEFILE_WRITE_THROUGH)) {
    tempPath->clear();
    return true;
  }
  switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
  return false;
}

bool IsDiskFull(int error) { return error == ENOSPC; }

int ReopenTemporary(int, const std::string& tempPath) { return OpenForReading(tempPath); }

int OpenForReading(const std::string& path) {
  return _wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY);
}

void CloseTemporary(int fd, const std::string& tempPath) {
  if (fd >= 0) _close(fd);
  if (!tempPath.empty()) DeleteFileW(WidePath(tempPath).c_str());
}

}  // namespace qz
