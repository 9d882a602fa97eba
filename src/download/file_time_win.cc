// Modification times by GetFileTime and SetFileTime over the wide API; a
// reparse point is opened itself, not followed.
#include <windows.h>

#include "download/file_time.h"
#include "text/wide_path.h"

namespace qz {
namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochTicks = 116444736000000000ull;

FILETIME FileTimeOf(int64_t seconds) {
  const uint64_t ticks = kUnixEpochTicks + static_cast<uint64_t>(seconds) * 10000000ull;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

}  // namespace

TimeChange SetModifiedTime(const std::string& path, int64_t seconds) {
  HANDLE file = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TimeChange::kFailed;
  const FILETIME wanted = FileTimeOf(seconds);
  FILETIME written{};
  TimeChange change = TimeChange::kFailed;
  if (GetFileTime(file, nullptr, nullptr, &written)) {
    if (written.dwLowDateTime == wanted.dwLowDateTime &&
        written.dwHighDateTime == wanted.dwHighDateTime) {
      change = TimeChange::kAlready;
    } else if (SetFileTime(file, nullptr, nullptr, &wanted)) {
      change = TimeChange::kChanged;
    }
  }
  CloseHandle(file);
  return change;
}

}  // namespace qz
