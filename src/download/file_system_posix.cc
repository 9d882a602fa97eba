// The file-system calls over POSIX: mkdir, stat, fopen, and one syncfs of
// the save folder's file system at the end of a run (each photo started its
// writeback when written, so little is left).
#include "download/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::FILE* OpenForWriting(const std::string& path) { return std::fopen(path.c_str(), "w"); }

void FlushFilesBelow(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

}  // namespace qz
