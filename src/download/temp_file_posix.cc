// The photo's temporary file over POSIX: O_TMPFILE and linkat (create-new
// semantics), with a named temporary file and linkat(2) where the file system
// lacks O_TMPFILE; a replacement by renameat(2) from a named temporary file;
// writeback started with sync_file_range. Every file is made, named and
// removed relative to its album folder's descriptor, opened without
// following a link: a folder made a link after it was checked is not
// written through.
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

namespace {

/// The folder dir opened to work in (O_PATH), refusing a link (ELOOP); -1
/// with errno on failure.
int OpenFolder(const std::string& dir) {
  return ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// The folder of path (the part before its last "/") as OpenFolder opens
/// it, and the name in it.
int OpenParent(const std::string& path, std::string* name) {
  const size_t slash = path.rfind('/');
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
  return OpenFolder(slash == std::string::npos ? "." : path.substr(0, slash));
}

/// Closes a folder descriptor, keeping errno.
void CloseFolder(int folder) {
  const int error = errno;
  ::close(folder);
  errno = error;
}

}  // namespace

int OpenTemporary(const std::string& dir, std::string* tempPath) {
  const int folder = OpenFolder(dir);
  if (folder < 0) return -1;
  int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
    CloseFolder(folder);
    return fd;
  }
  for (int draw = 0; draw < 100; ++draw) {
    const std::string name = kTemporaryPrefix + MakeRandomName() + kTemporarySuffix;
    fd = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                  0666);
    if (fd >= 0) {
      *tempPath = dir + "/" + name;
      break;
    }
    if (errno != EEXIST) break;
  }
  CloseFolder(folder);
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
  std::string name;
  const int folder = OpenParent(finalPath, &name);
  if (folder < 0) return false;
  bool linked;
  if (!tempPath->empty()) {
    // Made in the same folder (OpenTemporary).
    const std::string tempName = tempPath->substr(tempPath->rfind('/') + 1);
    linked = ::linkat(folder, tempName.c_str(), folder, name.c_str(), 0) == 0;
  } else {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", *fd);
    linked = ::linkat(AT_FDCWD, procPath, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  CloseFolder(folder);
  return linked;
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
  std::string name;
  const int folder = OpenParent(finalPath, &name);
  if (folder < 0) return false;
  const std::string tempName = tempPath->substr(tempPath->rfind('/') + 1);
  const bool renamed = ::renameat(folder, tempName.c_str(), folder, name.c_str()) == 0;
  CloseFolder(folder);
  if (!renamed) return false;
  tempPath->clear();
  return true;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void CloseTemporary(int fd, const std::string& tempPath) {
  if (fd >= 0) ::close(fd);
  if (tempPath.empty()) return;
  std::string name;
  const int folder = OpenParent(tempPath, &name);
  if (folder < 0) return;
  ::unlinkat(folder, name.c_str(), 0);
  CloseFolder(folder);
}

}  // namespace qz
