// NewFile over POSIX: O_TMPFILE and linkat, with a named temporary file and
// link(2) where the file system lacks O_TMPFILE. Each file starts its
// writeback once written, so the end-of-run sync finds little left to do.
#include "download/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qz {
namespace {

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

NewFile::~NewFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  // After a successful link this is only a second name of the same file; removing it leaves the
  // final name in place.
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool NewFile::Create(const std::string& dir, std::string* error) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // These errors are taken to mean that unnamed files are not supported here; any other, such as a
  // full disk, is reported without trying a named file.
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string pattern = dir + "/.qzalbum-XXXXXX.part";
    // The 5 is the length of ".part", which follows the X's. They are overwritten in place, so
    // pattern then holds the real name.
    fd = ::mkstemps(pattern.data(), 5);
    if (fd >= 0) {
      mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd, 0666 & ~mask);
      tempPath_ = pattern;
    }
  }
  if (fd < 0) {
    *error = ErrnoText("cannot create a file in the album folder");
    return false;
  }
  handle_ = fd;
  return true;
}

bool NewFile::Write(std::string_view bytes, std::string* error) {
  const int fd = static_cast<int>(handle_);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = ErrnoText("write failed");
      return false;
    }
    // A write may take fewer bytes than asked; the loop goes on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

NewFile::Naming NewFile::Name(const std::string& path, std::string* error) {
  const int fd = static_cast<int>(handle_);
  // Starts the writeback without waiting for it; settled_ keeps a second try under another name
  // from repeating it.
  if (!settled_) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  settled_ = true;
  int rc;
  if (!tempPath_.empty()) {
    rc = ::link(tempPath_.c_str(), path.c_str());
  } else {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    // An unnamed file is reachable only through its /proc link, which must be followed to link the
    // file itself.
    rc = ::linkat(AT_FDCWD, procPath, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  }
  if (rc == 0) return Naming::kNamed;
  // Handle and temporary name are untouched, so the caller can try another path.
  if (errno == EEXIST) return Naming::kTaken;
  *error = ErrnoText("cannot name the photo file");
  return Naming::kFailed;
}

}  // namespace qz
