// The photo's temporary file on Windows: a ".qzalbum-*.part" file made new
// and marked to be removed when its last handle closes, which the system
// does too for a process that ends without closing it: a killed run leaves
// no temporary file behind, as an unnamed one on Linux (unless killed between
// the two steps, or on a power loss; the next run removes those:
// left_temporaries.h). Once complete the
// mark is taken off, the file flushed (_commit, FlushFileBuffers) and closed,
// then moved to its name by MoveFileExW without MOVEFILE_REPLACE_EXISTING,
// which fails rather than replace a file (ReplaceWithTemporary alone asks
// for the replacement). A named photo is thus always whole
// on disk; a user cannot flush a volume.
#include "download/temp_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "download/left_temporaries.h"
#include "download/random_name.h"
#include "text/wide_path.h"

namespace qz {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// Marks (or unmarks) the open file fd to be removed at its last close.
bool RemoveAtLastClose(int fd, bool remove) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(remove)};
  return SetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)),
                                    FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

/// errno for the system's error of a failed creation or naming, for the
/// callers' choices (a name taken, a full disk); the reason shown is the
/// system's own text of the error (LastErrorText).
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

/// Gives the open file fd the name path; replaces a file of that name only
/// when asked to.
bool RenameOpenFile(int fd, const std::string& path, bool replace) {
  // The system takes the object name here: \??\C:\... or \??\UNC\server\...
  const std::wstring full = WideFilePath(path);
  if (full.rfind(L"\\\\?\\", 0) != 0) return false;
  const std::wstring name = L"\\??\\" + full.substr(4);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, name.data(), info->FileNameLength);
  return SetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), FileRenameInfo,
                                    info, static_cast<DWORD>(buffer.size())) != 0;
}

}  // namespace

bool FolderTakesFiles(const std::string& dir) {
  DWORD attributes = GetFileAttributesW(WideFilePath(dir).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    errno = ENOENT;
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetLastError(ERROR_DIRECTORY);
    errno = ENOTDIR;
    return false;
  }
  return true;
}

int OpenTemporary(const std::string& dir, std::string* tempPath) {
  for (int draw = 0; draw < 100; ++draw) {
    std::string path = dir + "/" + kTemporaryPrefix + MakeRandomName() + kTemporarySuffix;
    HANDLE file = CreateFileW(WideFilePath(path).c_str(), GENERIC_WRITE | DELETE, kShareAll,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      errno = ErrnoOf(GetLastError());
      break;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      CloseHandle(file);
      DeleteFileW(WideFilePath(path).c_str());
      SetLastError(ERROR_TOO_MANY_OPEN_FILES);
      errno = EMFILE;
      break;
    }
    RemoveAtLastClose(fd, true);  // where the volume cannot, a killed run leaves it
    *tempPath = path;
    return fd;
  }
  return -1;
}

bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    int n = _write(fd, p, chunk);
    if (n < 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void StartWriteback(int, std::uint64_t, std::uint64_t) {}

bool EmptyTemporary(int fd) { return _chsize_s(fd, 0) == 0 && _lseeki64(fd, 0, SEEK_SET) == 0; }

namespace {

/// The naming of LinkTemporary, or with replace that of ReplaceWithTemporary.
bool NameTemporary(int* fd, std::string* tempPath, const std::string& finalPath, bool replace) {
  if (*fd >= 0) {
    // Named while still open: the mark is off only between these two calls.
    if (_commit(*fd) != 0) return false;
    if (!RemoveAtLastClose(*fd, false)) {
      errno = ErrnoOf(GetLastError());
      return false;
    }
    if (!RenameOpenFile(*fd, finalPath, replace)) {
      const DWORD error = GetLastError();
      errno = ErrnoOf(error);
      RemoveAtLastClose(*fd, true);
      SetLastError(error);  // the reason is the naming's, not the mark's
      return false;
    }
    const bool closed = _close(*fd) == 0;
    *fd = -1;
    tempPath->clear();
    return closed;
  }
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (MoveFileExW(WideFilePath(*tempPath).c_str(), WideFilePath(finalPath).c_str(), flags)) {
    tempPath->clear();
    return true;
  }
  errno = ErrnoOf(GetLastError());
  return false;
}

}  // namespace

bool LinkTemporary(int* fd, std::string* tempPath, const std::string& finalPath) {
  return NameTemporary(fd, tempPath, finalPath, false);
}

bool ReplaceWithTemporary(int* fd, std::string* tempPath, const std::string& finalPath) {
  return NameTemporary(fd, tempPath, finalPath, true);
}

bool IsDiskFull(int error) { return error == ENOSPC; }

int OpenForReading(const std::string& path) {
  return _wopen(WideFilePath(path).c_str(), _O_RDONLY | _O_BINARY);
}

void CloseTemporary(int fd, const std::string& tempPath) {
  if (fd >= 0) _close(fd);
  if (!tempPath.empty()) DeleteFileW(WideFilePath(tempPath).c_str());
}

}  // namespace qz
