// ReadWholeFile over the descriptor OpenForReading gives, as DigestOfFile
// reads a photo.
#include "gallery/whole_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "download/temp_file.h"

namespace qz {

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                   std::string* error) {
  bytes->clear();
  const int fd = OpenForReading(path);
  if (fd < 0) {
    *error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  char buffer[64 << 10];
  bool ok = true;
  for (;;) {
    const auto got = ::read(fd, buffer, static_cast<unsigned>(sizeof buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = std::string("cannot read: ") + std::strerror(errno);
      ok = false;
      break;
    }
    if (got == 0) break;
    if (bytes->size() + static_cast<std::size_t>(got) > maxBytes) {
      *error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
      ok = false;
      break;
    }
    bytes->append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (!ok) bytes->clear();
  return ok;
}

}  // namespace qz
