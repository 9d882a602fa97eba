// The file-system calls over the wide-character Win32 API.
//
// Durability: a user's account cannot flush a whole volume, so each photo is
// flushed by its worker before it gets its name (temp_file_win.cc), and the
// end of a run flushes the save folder's own entries.
#include "download/file_system.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "download/random_name.h"
#include "facilities/system_error.h"
#include "text/wide_path.h"

namespace qz {
namespace {

/// what failed, with the system's own text of why.
std::string ErrorText(const char* what) { return std::string(what) + ": " + LastErrorText(); }

}  // namespace

bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(WideFilePath(path).c_str(), nullptr) != 0;
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WideFilePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFolderOnTheWay(const std::string& parent, const std::string& name) {
  // Followed by a separator, the name is read as the folders of a longer
  // path are: trailing spaces stay, a device name is no device.
  return IsFolder(parent + "/" + name + "/");
}

bool IsLink(const std::string& path) {
  // Only links count: other reparse points (a file kept in the cloud, a
  // deduplicated file) are ordinary files and folders to their user.
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(WideFilePath(path).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (entry.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
          entry.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

std::string ResolvedFolder(const std::string& path) { return path; }

bool FlushFilesBelow(const std::string& folder, std::string* error) {
  HANDLE dir = CreateFileW(WideFilePath(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return true;  // no folder, or no right to flush its entries
  // Each photo was flushed before it got its name; this flushes the
  // folder's entries, where the file system allows it.
  const bool flushed = FlushFileBuffers(dir) != 0;
  const DWORD why = flushed ? ERROR_SUCCESS : GetLastError();
  bool ok = flushed || why == ERROR_ACCESS_DENIED || why == ERROR_INVALID_FUNCTION;
  if (!ok) *error = SystemErrorText(why);
  CloseHandle(dir);
  return ok;
}

void WriteOutFilesBelow(const std::string&) {}

bool WriteListFile(const std::string& finalPath, const std::string& text, std::string* error,
                   bool /*sync*/) {
  const std::string tempPath = finalPath + "." + MakeRandomName();
  int fd = _wopen(WideFilePath(tempPath).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    *error = ErrorText("cannot create the list");
    return false;
  }
  bool ok = _write(fd, text.data(), static_cast<unsigned>(text.size())) ==
                static_cast<int>(text.size()) &&
            _commit(fd) == 0;
  if (!ok) *error = ErrorText("cannot write the list");  // before the close sets the error again
  if (_close(fd) != 0 && ok) {
    *error = ErrorText("cannot write the list");
    ok = false;
  }
  if (ok && !MoveFileExW(WideFilePath(tempPath).c_str(), WideFilePath(finalPath).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    *error = ErrorText("cannot put the list in place");
    ok = false;
  }
  if (!ok) DeleteFileW(WideFilePath(tempPath).c_str());
  return ok;
}

void RemovePlainFile(const std::string& path) { DeleteFileW(WideFilePath(path).c_str()); }

}  // namespace qz
