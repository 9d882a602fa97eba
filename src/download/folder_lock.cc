// FolderLock over flock(2).
#include "download/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "download/safe_name.h"

namespace qz {

FolderLock::~FolderLock() { unlock(); }

bool FolderLock::tryLock(const std::string& folder) {
  if (fd_ >= 0) return true;
  std::string path = ToFileSystemPath(folder) + "/.qzalbum.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void FolderLock::unlock() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace qz
