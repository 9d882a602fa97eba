// FileDigest: four lanes of 64-bit multiply-rotate rounds over the bytes
// (the rounds of xxHash64), two of them folded into each half, and the
// length mixed into both. Several bytes per cycle: a file is read from the
// page cache at about the speed of hashing it.
#include "download/file_digest.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "download/temp_file.h"

namespace qz {
namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;
constexpr std::size_t kReadBytes = 64u << 10;

std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t Round(std::uint64_t acc, std::uint64_t input) {
  return Rotl(acc + input * kPrime2, 31) * kPrime1;
}

std::uint64_t Avalanche(std::uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  return h ^ (h >> 32);
}

std::uint64_t Word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

/// The running state over blocks of 32 bytes; a tail shorter than that
/// waits for the next bytes or the end.
class Hasher {
 public:
  void feed(std::string_view bytes) {
    length_ += bytes.size();
    if (!tail_.empty()) {
      const std::size_t take = std::min(bytes.size(), 32 - tail_.size());
      tail_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (tail_.size() < 32) return;
      block(tail_.data());
      tail_.clear();
    }
    for (; bytes.size() >= 32; bytes.remove_prefix(32)) block(bytes.data());
    tail_.assign(bytes);
  }

  FileDigest digest() const {
    std::uint64_t lanes[4] = {lane_[0], lane_[1], lane_[2], lane_[3]};
    for (std::size_t k = 0; k + 8 <= tail_.size(); k += 8)
      lanes[k / 8] = Round(lanes[k / 8], Word(tail_.data() + k));
    std::uint64_t rest = kPrime5;
    for (std::size_t k = tail_.size() / 8 * 8; k < tail_.size(); ++k)
      rest = Rotl(rest ^ static_cast<unsigned char>(tail_[k]) * kPrime5, 11) * kPrime1;
    FileDigest digest;
    digest.low = Avalanche(Rotl(lanes[0], 1) + Rotl(lanes[1], 7) + length_ + rest);
    digest.high = Avalanche(Rotl(lanes[2], 12) + Rotl(lanes[3], 18) + length_ * kPrime3 + rest);
    return digest;
  }

 private:
  void block(const char* p) {
    for (int k = 0; k < 4; ++k) lane_[k] = Round(lane_[k], Word(p + 8 * k));
  }

  std::uint64_t lane_[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::uint64_t length_ = 0;
  std::string tail_;
};

}  // namespace

bool DigestOfDescriptor(int fd, FileDigest* digest) {
  std::vector<char> buffer(kReadBytes);
  Hasher hasher;
  for (;;) {
    const auto got = ::read(fd, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    hasher.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  *digest = hasher.digest();
  return true;
}

bool DigestOfFile(const std::string& path, FileDigest* digest) {
  const int fd = OpenForReading(path);
  if (fd < 0) return false;
  const bool ok = DigestOfDescriptor(fd, digest);
  ::close(fd);
  return ok;
}

}  // namespace qz
