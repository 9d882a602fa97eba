// SavePhotoFile over POSIX: O_TMPFILE and linkat (create-new semantics),
// with a named temporary file and link(2) where the file system lacks
// O_TMPFILE.
#include "download/photo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "download/folders.h"
#include "download/random_name.h"
#include "download/safe_name.h"
#include "text/code_page.h"

namespace qz {
namespace {

constexpr int kMaxNameDraws = 100;

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

/// An unnamed file in dir, or a named temporary one (its path in *tempPath).
int OpenTemporary(const std::string& dir, std::string* tempPath) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string pattern = dir + "/.qzalbum-XXXXXX.part";
  fd = ::mkstemps(pattern.data(), 5);
  if (fd < 0) return -1;
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  *tempPath = pattern;
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

/// Gives the complete temporary file its final name; fails with EEXIST
/// rather than replacing a file.
bool Publish(int fd, const std::string& tempPath, const std::string& finalPath) {
  if (!tempPath.empty()) return ::link(tempPath.c_str(), finalPath.c_str()) == 0;
  char procPath[64];
  std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, procPath, AT_FDCWD, finalPath.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

/// The name of draw number `draw` (0 is the first choice).
std::string CandidateName(const std::string& stem, int saveMode, int draw) {
  static const std::string kSuffix = ".JPG";
  if (saveMode == kSaveByRandomName) return MakeRandomName() + kSuffix;
  if (draw == 0) return FitFileName(stem, kSuffix) + kSuffix;
  std::string suffix = "_" + MakeRandomName() + kSuffix;
  return FitFileName(stem, suffix) + suffix;
}

}  // namespace

bool SavePhotoFile(const std::string& folder, const std::string& title, std::string_view bytes,
                   int saveMode, std::string* savedName, std::string* error) {
  std::string dir = ToFileSystemPath(folder);
  std::string tempPath;
  int fd = OpenTemporary(dir, &tempPath);
  if (fd < 0) {
    *error = ErrnoText("cannot create a file in the album folder");
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) *error = ErrnoText("write failed");
  // Start writing the photo to disk now, without waiting: the one sync at
  // the end of the run then finds little left to do.
  if (ok) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);

  std::string stem = saveMode == kSaveByTitle ? SafeNamePart(title) : std::string();
  for (int draw = 0; ok && draw < kMaxNameDraws; ++draw) {
    std::string name = CandidateName(stem, saveMode, draw);
    if (Publish(fd, tempPath, dir + "/" + LocalToUtf8(name))) {
      *savedName = name;
      break;
    }
    if (errno != EEXIST) {
      *error = ErrnoText("cannot name the photo file");
      ok = false;
    } else if (draw + 1 == kMaxNameDraws) {
      *error = "no free file name";
      ok = false;
    }
  }
  ::close(fd);
  if (!tempPath.empty()) ::unlink(tempPath.c_str());
  return ok;
}

}  // namespace qz
