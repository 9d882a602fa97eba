// The photo's temporary file over POSIX: O_TMPFILE and linkat (create-new
// semantics), with a named temporary file and link(2) where the file system
// lacks O_TMPFILE; a replacement by rename(2) from a named temporary file;
// writeback started with sync_file_range.
#include "download/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "download/left_temporaries.h"
#include "download/random_name.h"

namespace qz {

bool FolderTakesFiles(const std::string& dir) {
  return ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

int OpenTemporary(const std::string& dir, std::string* tempPath) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string pattern = dir + "/" + kTemporaryPrefix + "XXXXXX" + kTemporarySuffix;
  fd = ::mkstemps(pattern.data(), sizeof kTemporarySuffix - 1);
  if (fd < 0) return -1;
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  *tempPath = pattern;
  return fd;
}

bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void StartWriteback(int fd, std::uint64_t from, std::uint64_t length) {
  ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
}

bool EmptyTemporary(int fd) { return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0; }

bool LinkTemporary(int* fd, std::string* tempPath, const std::string& finalPath) {
  if (!tempPath->empty()) return ::link(tempPath->c_str(), finalPath.c_str()) == 0;
  char procPath[64];
  std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", *fd);
  return ::linkat(AT_FDCWD, procPath, AT_FDCWD, finalPath.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool ReplaceWithTemporary(int* fd, std::string* tempPath, const std::string& finalPath) {
  // linkat cannot replace a file, rename can: an unnamed file gets a
  // temporary name in the folder first (one a later run removes, should
  // this one end right here).
  if (tempPath->empty()) {
    const std::string dir = finalPath.substr(0, finalPath.rfind('/'));
    std::string none;
    for (int draw = 0;; ++draw) {
      std::string named = dir + "/" + kTemporaryPrefix + MakeRandomName() + kTemporarySuffix;
      if (LinkTemporary(fd, &none, named)) {
        *tempPath = named;
        break;
      }
      if (errno != EEXIST || draw == 100) return false;
    }
  }
  if (::rename(tempPath->c_str(), finalPath.c_str()) != 0) return false;
  tempPath->clear();
  return true;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

int ReopenTemporary(int fd, const std::string& tempPath) {
  std::string self = tempPath.empty() ? "/proc/self/fd/" + std::to_string(fd) : tempPath;
  return ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
}

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void CloseTemporary(int fd, const std::string& tempPath) {
  if (fd >= 0) ::close(fd);
  if (!tempPath.empty()) ::unlink(tempPath.c_str());
}

}  // namespace qz
