// SHA-256 (FIPS 180-4) over bytes given in pieces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qz {

class Sha256 {
 public:
  using Digest = std::array<unsigned char, 32>;

  Sha256() { reset(); }
  /// Starts over, as if no byte had been given.
  void reset();
  /// Adds the next size bytes of the message.
  void update(const void* data, std::size_t size);
  /// The digest of the bytes given so far. The state stays as it was: more
  /// bytes may follow.
  Digest final() const;

  /// Whether the processor's SHA instructions may do the rounds where it
  /// has them (the default), else plain C++ does; for the tests of both.
  /// True when they now do.
  static bool allowShaInstructions(bool allowed);

 private:
  std::uint32_t state_[8];
  unsigned char block_[64];
  std::size_t filled_ = 0;     // bytes of block_ taken
  std::uint64_t length_ = 0;   // message bytes so far
};

}  // namespace qz
