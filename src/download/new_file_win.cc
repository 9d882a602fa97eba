// NewFile over Win32: a temporary file in the folder, flushed and
// closed once complete, then moved to its name by MoveFileExW without
// MOVEFILE_REPLACE_EXISTING, which fails rather than replace a file.
#include "download/new_file.h"

#include <windows.h>

#include "download/random_name.h"
#include "download/wide_path.h"

namespace qz {
namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string ErrorText(const char* what) {
  return std::string(what) + ": Windows error " + std::to_string(GetLastError());
}

}  // namespace

NewFile::~NewFile() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
  if (!tempPath_.empty()) DeleteFileW(WidePath(tempPath_).c_str());
}

bool NewFile::Create(const std::string& dir, std::string* error) {
  for (int draw = 0; draw < 100; ++draw) {
    std::string path = dir + "/.qzalbum-" + MakeRandomName() + ".part";
    HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<intptr_t>(file);
      tempPath_ = path;
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  *error = ErrorText("cannot create a file in the album folder");
  return false;
}

bool NewFile::Write(std::string_view bytes, std::string* error) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), p, chunk, &written, nullptr)) {
      *error = ErrorText("write failed");
      return false;
    }
    p += written;
    left -= written;
  }
  return true;
}

NewFile::Naming NewFile::Name(const std::string& path, std::string* error) {
  if (!settled_) {
    // Flushed before it is named: a named photo is always whole on disk.
    FlushFileBuffers(AsHandle(handle_));
    CloseHandle(AsHandle(handle_));
    handle_ = -1;
    settled_ = true;
  }
  if (MoveFileExW(WidePath(tempPath_).c_str(), WidePath(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
    tempPath_.clear();
    return Naming::kNamed;
  }
  DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return Naming::kTaken;
  *error = ErrorText("cannot name the photo file");
  return Naming::kFailed;
}

}  // namespace qz
