// FolderFiles over the wide-character file API: GetFileAttributesExW for a
// lookup, FindFirstFileW/FindNextFileW for the listing.
#include "download/folder_files.h"

#include <windows.h>

#include "download/file_system.h"
#include "text/wide_path.h"

namespace qz {
namespace {

bool IsRegular(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

int64_t SizeOf(DWORD high, DWORD low) {
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

}  // namespace

bool PathExists(const std::string& path) {
  return GetFileAttributesW(WideFilePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FolderFiles::FolderFiles(const std::string& path) : path_(path) {
  // An album folder that is a link is not looked into: its photos are not
  // saved there.
  DWORD attributes = GetFileAttributesW(WideFilePath(path).c_str());
  opened_ = attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsLink(path);
}

FolderFiles::~FolderFiles() = default;

int64_t FolderFiles::sizeOf(const std::string& name) const {
  if (!opened_) return -1;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WideFilePath(path_ + "/" + name).c_str(), GetFileExInfoStandard,
                            &data) ||
      !IsRegular(data.dwFileAttributes)) {
    return -1;
  }
  return SizeOf(data.nFileSizeHigh, data.nFileSizeLow);
}

void ForEachRegularFile(const std::string& path,
                        const std::function<bool(const char* name)>& wanted,
                        const std::function<void(const char* name, int64_t size)>& each) {
  if (IsLink(path)) return;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(WideFilePath(path + "/*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!IsRegular(entry.dwFileAttributes)) continue;
    std::string name = Utf8FromWide(entry.cFileName);
    if (!wanted(name.c_str())) continue;
    each(name.c_str(), SizeOf(entry.nFileSizeHigh, entry.nFileSizeLow));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

}  // namespace qz
