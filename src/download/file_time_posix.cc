// Modification times by fstatat and utimensat, links not followed.
#include <fcntl.h>
#include <sys/stat.h>

#include "download/file_time.h"

namespace qz {

TimeChange SetModifiedTime(const std::string& path, int64_t seconds) {
  struct stat st {};
  if (::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return TimeChange::kFailed;
  if (st.st_mtim.tv_sec == seconds && st.st_mtim.tv_nsec == 0) return TimeChange::kAlready;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = 0;
  if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    return TimeChange::kFailed;
  return TimeChange::kChanged;
}

}  // namespace qz
