// The file-system calls over POSIX: mkdir, stat, fopen, a list file written
// beside its place, synced and renamed, and syncfs of the save folder's
// file system: in batches while a run saves photos, once more at its end.
#include "download/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qz {
namespace {

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFolderOnTheWay(const std::string& parent, const std::string& name) {
  return IsFolder(parent + "/" + name);
}

bool IsLink(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string ResolvedFolder(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string folder(resolved);
  std::free(resolved);
  return folder;
}

bool FlushFilesBelow(const std::string& folder, std::string* error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // no folder, nothing saved in it
  bool ok = ::syncfs(fd) == 0;
  if (!ok) *error = std::strerror(errno);
  ::close(fd);
  return ok;
}

void WriteOutFilesBelow(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

bool WriteListFile(const std::string& finalPath, const std::string& text, std::string* error,
                   bool sync) {
  std::string tempPath = finalPath + ".XXXXXX";
  int fd = ::mkstemp(tempPath.data());
  bool ok = fd >= 0;
  if (ok) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (!ok) *error = ErrnoText("cannot create the list");
  if (ok && !(WriteAll(fd, text) && (!sync || ::fsync(fd) == 0))) {
    *error = ErrnoText("cannot write the list");
    ok = false;
  }
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    *error = ErrnoText("cannot write the list");
    ok = false;
  }
  if (ok && ::rename(tempPath.c_str(), finalPath.c_str()) != 0) {
    *error = ErrnoText("cannot put the list in place");
    ok = false;
  }
  if (!ok && fd >= 0) ::unlink(tempPath.c_str());
  return ok;
}

void RemovePlainFile(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace qz
