// ReadRegularFile on Windows: a folder is refused before the open (opening
// one needs FILE_FLAG_BACKUP_SEMANTICS, which is not asked for), and
// GetFileType tells a disk file from a pipe or a console device. The read
// stops past the bound whatever the size said.
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "frontend/bounded_file.h"
#include "text/wide_path.h"

namespace qz {
namespace {

bool Fail(DWORD error, std::string* err, bool* missing) {
  const bool absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  if (absent) {
    *err = std::strerror(ENOENT);
  } else if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
    *err = std::strerror(EACCES);
  } else {
    *err = "Windows error " + std::to_string(error);
  }
  if (missing != nullptr) *missing = absent;
  return false;
}

bool ReadBounded(HANDLE file, size_t bound, std::string* bytes, std::string* err) {
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    *err = "not a regular file";
    return false;
  }
  if (!GetFileSizeEx(file, &size)) return Fail(GetLastError(), err, nullptr);
  const std::string tooLarge = "larger than " + BoundText(bound);
  if (static_cast<unsigned long long>(size.QuadPart) > bound) {
    *err = tooLarge;
    return false;
  }
  bytes->reserve(static_cast<size_t>(size.QuadPart));
  char chunk[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr))
      return Fail(GetLastError(), err, nullptr);
    if (got == 0) return true;
    if (bytes->size() + got > bound) {
      *err = tooLarge;
      return false;
    }
    bytes->append(chunk, got);
  }
}

}  // namespace

bool ReadRegularFile(const std::string& path, size_t bound, std::string* text, std::string* err,
                     bool* missing) {
  if (missing != nullptr) *missing = false;
  const std::wstring wide = WideFilePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(GetLastError(), err, missing);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *err = "not a regular file";
    return false;
  }
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(GetLastError(), err, missing);
  std::string bytes;
  const bool ok = ReadBounded(file, bound, &bytes, err);
  CloseHandle(file);
  if (ok) *text = std::move(bytes);
  return ok;
}

}  // namespace qz
