// FolderLock over LockFileEx: the lock file is opened through the
// wide-character API (any Unicode folder) and kept as a C runtime descriptor.
#include "download/folder_lock.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "download/safe_name.h"
#include "text/wide_path.h"

namespace qz {
namespace {

// A link is opened as itself, not followed (OPEN_ALWAYS would make its
// target), and then refused. A new lock file is made hidden; an existing one
// keeps its attributes (OPEN_ALWAYS, unlike CREATE_ALWAYS, opens a hidden
// file whatever attributes are passed).
HANDLE OpenLockFile(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT,
                     nullptr);
}

/// True when the open file is a link (other reparse points, such as a file
/// kept in the cloud, are ordinary files).
bool IsLinkFile(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO info;
  return GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info) &&
         (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (info.ReparseTag == IO_REPARSE_TAG_SYMLINK ||
          info.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

constexpr char kLinkRefused[] = "the lock file is a symbolic link; not followed";

}  // namespace

const char* LockFileName() { return ".qzalbum.lock"; }

FolderLock::~FolderLock() { unlock(); }

bool FolderLock::tryLock(const std::string& folder) {
  if (fd_ >= 0) return true;
  std::wstring path = WideFilePath(ToFileSystemPath(folder) + "/" + LockFileName());
  HANDLE file = OpenLockFile(path, GENERIC_READ | GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) file = OpenLockFile(path, GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) return true;
  if (IsLinkFile(file)) {
    CloseHandle(file);
    refused_ = kLinkRefused;
    return true;
  }
  OVERLAPPED at = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    CloseHandle(file);
    return false;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY);
  if (fd < 0) {
    // Without a descriptor the lock cannot be kept; give the turn back.
    UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    return true;
  }
  fd_ = fd;
  return true;
}

void FolderLock::unlock() {
  if (fd_ < 0) return;
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  OVERLAPPED at = {};
  if (file != INVALID_HANDLE_VALUE) UnlockFileEx(file, 0, 1, 0, &at);
  _close(fd_);
  fd_ = -1;
}

}  // namespace qz
