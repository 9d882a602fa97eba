// FolderFiles over stat(2) and readdir(3): lookups relative to the folder's
// descriptor.
#include "download/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {
namespace {

/// Size of a regular file, or -1.
int64_t FileSize(int dirFd, const char* name) {
  struct stat st;
  if (::fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

}  // namespace

bool PathExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

FolderFiles::FolderFiles(const std::string& path) : path_(path) {
  // An album folder that is a link is not looked into: its photos are not
  // saved there.
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  opened_ = fd_ >= 0;
}

FolderFiles::~FolderFiles() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t FolderFiles::sizeOf(const std::string& name) const {
  return fd_ >= 0 ? FileSize(fd_, name.c_str()) : -1;
}

void ForEachRegularFile(const std::string& path,
                        const std::function<bool(const char* name)>& wanted,
                        const std::function<void(const char* name, int64_t size)>& each) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  int dirFd = ::dirfd(dir);
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    if (!wanted(entry->d_name)) continue;
    int64_t size = FileSize(dirFd, entry->d_name);
    if (size >= 0) each(entry->d_name, size);
  }
  ::closedir(dir);
}

}  // namespace qz
