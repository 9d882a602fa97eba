// OpenLogFile with _wfopen: the path in UTF-16, appended to in binary so
// that the lines keep their "\n".
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/log_file.h"
#include "text/wide_path.h"

namespace qz {

std::shared_ptr<std::FILE> OpenLogFile(const std::string& path, std::string* err) {
  std::FILE* file = _wfopen(WidePath(path).c_str(), L"ab");
  if (file == nullptr) {
    *err = std::strerror(errno);
    return nullptr;
  }
  return std::shared_ptr<std::FILE>(file, [](std::FILE* f) { std::fclose(f); });
}

}  // namespace qz
