// The regular files of one folder as the download archive checks them:
// sizes looked up by name, and the whole folder listed. One implementation
// per system; paths and names are UTF-8 (ToFileSystemPath's form).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qz {

/// True when something exists at path.
bool PathExists(const std::string& path);

class FolderFiles {
 public:
  /// Opens the folder at path for lookups; opened() tells whether it could.
  explicit FolderFiles(const std::string& path);
  ~FolderFiles();
  FolderFiles(const FolderFiles&) = delete;
  FolderFiles& operator=(const FolderFiles&) = delete;

  bool opened() const { return opened_; }
  /// Size of the regular file name in the folder, or -1.
  int64_t sizeOf(const std::string& name) const;

 private:
  std::string path_;
  int fd_ = -1;  // the folder's descriptor, where the system has one
  bool opened_ = false;
};

/// Calls each(name, size) for every regular file in the folder at path
/// whose name is wanted (asked before its size is looked up); nothing when
/// the folder cannot be read.
void ForEachRegularFile(const std::string& path,
                        const std::function<bool(const char* name)>& wanted,
                        const std::function<void(const char* name, int64_t size)>& each);

}  // namespace qz
