// A temporary folder for one test, removed with everything in it.
#pragma once

#include <string>
#include <vector>

namespace qz::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// Every regular file below dir (paths relative to dir, sorted) but what a
/// run writes beside the photos, which has tests of its own: the album
/// folders' metadata files (相册信息.json) and the gallery (index.html, the
/// small pictures in .thumbs/).
std::vector<std::string> ListFiles(const std::string& dir);
/// Every regular file below dir (paths relative to dir, sorted).
std::vector<std::string> ListEveryFile(const std::string& dir);
/// Whole content of a file; empty when unreadable.
std::string ReadFile(const std::string& path);

}  // namespace qz::testing
