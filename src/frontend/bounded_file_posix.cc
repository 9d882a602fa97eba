// ReadRegularFile on Linux: stat refuses what is no regular file without
// opening it; should a FIFO take its place before the open, O_NONBLOCK keeps
// the open from waiting for a writer, and fstat checks what was opened. The
// read stops past the bound whatever the size said (files under /proc say 0).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/bounded_file.h"

namespace qz {
namespace {

bool Fail(int error, std::string* err, bool* missing) {
  *err = std::strerror(error);
  if (missing != nullptr) *missing = error == ENOENT;
  return false;
}

bool ReadBounded(int fd, size_t bound, std::string* bytes, std::string* err) {
  struct stat info;
  if (fstat(fd, &info) != 0) {
    *err = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *err = "not a regular file";
    return false;
  }
  const std::string tooLarge = "larger than " + BoundText(bound);
  if (static_cast<unsigned long long>(info.st_size) > bound) {
    *err = tooLarge;
    return false;
  }
  bytes->reserve(static_cast<size_t>(info.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      *err = std::strerror(errno);
      return false;
    }
    if (bytes->size() + static_cast<size_t>(got) > bound) {
      *err = tooLarge;
      return false;
    }
    bytes->append(chunk, static_cast<size_t>(got));
  }
}

}  // namespace

bool ReadRegularFile(const std::string& path, size_t bound, std::string* text, std::string* err,
                     bool* missing) {
  if (missing != nullptr) *missing = false;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return Fail(errno, err, missing);
  if (!S_ISREG(info.st_mode)) {
    *err = "not a regular file";
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(errno, err, missing);
  std::string bytes;
  const bool ok = ReadBounded(fd, bound, &bytes, err);
  close(fd);
  if (ok) *text = std::move(bytes);
  return ok;
}

}  // namespace qz
