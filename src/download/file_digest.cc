// FileDigest: the file read in large pieces into Sha256.
#include "download/file_digest.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "download/temp_file.h"

namespace qz {
namespace {

constexpr std::size_t kReadBytes = 64u << 10;

bool DigestOfDescriptor(int fd, FileDigest* digest) {
  std::vector<char> buffer(kReadBytes);
  Sha256 hash;
  for (;;) {
    const auto got = ::read(fd, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    hash.update(buffer.data(), static_cast<std::size_t>(got));
  }
  *digest = hash.final();
  return true;
}

}  // namespace

bool DigestOfFile(const std::string& path, FileDigest* digest) {
  const int fd = OpenForReading(path);
  if (fd < 0) return false;
  const bool ok = DigestOfDescriptor(fd, digest);
  ::close(fd);
  return ok;
}

}  // namespace qz
