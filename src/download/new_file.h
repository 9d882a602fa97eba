// A file written under a temporary name and then named, never over an
// existing file (create-new): a crash leaves no truncated file under its
// final name, and no file replaces another. One implementation per system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

class NewFile {
 public:
  NewFile() = default;
  ~NewFile();  // a file never named is removed
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  /// Creates the temporary file in dir (UTF-8 path); false with a reason.
  bool Create(const std::string& dir, std::string* error);
  /// Appends bytes; false with a reason.
  bool Write(std::string_view bytes, std::string* error);

  enum class Naming { kNamed, kTaken, kFailed };
  /// Gives the complete file the UTF-8 path, which must not exist yet:
  /// kTaken when it does, kFailed (with a reason) on any other error.
  Naming Name(const std::string& path, std::string* error);

 private:
  intptr_t handle_ = -1;  // the open file: a descriptor or a HANDLE
  std::string tempPath_;  // its temporary name, when it has one
  bool settled_ = false;  // written bytes flushed, or their writeback started
};

}  // namespace qz
