// OpenLogFile with open(2): O_APPEND, so that two runs' lines never overlap.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/log_file.h"
#include "text/code_page.h"

namespace qz {

std::shared_ptr<std::FILE> OpenLogFile(const std::string& path, std::string* err) {
  const std::string name = LocalToFileSystem(path);
  const int fd =
      open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) {
    *err = std::strerror(errno);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "a");
  if (file == nullptr) {
    *err = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::shared_ptr<std::FILE>(file, [](std::FILE* f) { std::fclose(f); });
}

}  // namespace qz
