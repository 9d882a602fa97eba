#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qz::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qztest.XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  path_ = made != nullptr ? made : "";
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ListEveryFile(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path().lexically_relative(dir).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> files;
  for (std::string& file : ListEveryFile(dir)) {
    const std::filesystem::path path(file);
    const bool written = path.filename() == "相册信息.json" || path.filename() == "index.html" ||
                         file.rfind(".thumbs/", 0) == 0 || file.find("/.thumbs/") != std::string::npos;
    if (!written) files.push_back(std::move(file));
  }
  return files;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace qz::testing
