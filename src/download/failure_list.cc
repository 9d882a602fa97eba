// The failure list over POSIX: written beside its place, synced, renamed.
#include "download/failure_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "download/safe_name.h"
#include "text/code_page.h"

namespace qz {
namespace {

/// A field of one line: tabs and line breaks would split it.
std::string Field(const std::string& local) {
  std::string text = LocalToUtf8(local);
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(ToFileSystemPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

std::string FailureListName() {
  static const std::string kName = LocalText("下载失败清单.txt");
  return kName;
}

std::string FailureListPath(const std::string& accountFolder) {
  std::string path = accountFolder + "/" + FailureListName();
  static const std::string kStem = LocalText("下载失败清单_");
  for (int n = 2; IsFolder(path) && n < 1000; ++n)
    path = accountFolder + "/" + kStem + std::to_string(n) + ".txt";
  return path;
}

bool WriteFailureList(const std::string& path, const std::vector<FailedPhoto>& entries,
                      std::string* error) {
  std::string text;
  for (const FailedPhoto& f : entries) {
    text += Field(f.albumFolder) + "\t" + Field(f.title) + "\t" + Field(f.address) + "\t" +
            f.reason + "\n";
  }
  const std::string finalPath = ToFileSystemPath(path);
  std::string tempPath = finalPath + ".XXXXXX";
  int fd = ::mkstemp(tempPath.data());
  bool ok = fd >= 0;
  if (ok) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (!ok) *error = ErrnoText("cannot create the list");
  if (ok && !(WriteAll(fd, text) && ::fsync(fd) == 0)) {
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
  if (!ok) {
    if (fd >= 0) ::unlink(tempPath.c_str());
    RemoveFailureList(path);
  }
  return ok;
}

void RemoveFailureList(const std::string& path) {
  if (!IsFolder(path)) ::unlink(ToFileSystemPath(path).c_str());
}

}  // namespace qz
