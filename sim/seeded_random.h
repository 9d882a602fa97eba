// Seeded pseudo-random numbers (SplitMix64): cheap, repeatable, and usable
// as a hash of a few values, so that faults and photos repeat per seed.
#pragma once

#include <cstdint>
#include <string_view>

namespace qz::sim {

/// The SplitMix64 finaliser: a well-mixed 64-bit value of x.
inline uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

/// FNV-1a of text, mixed: a seedable hash of a short text.
inline uint64_t HashText(std::string_view text, uint64_t seed) {
  uint64_t h = 0xCBF29CE484222325ull ^ Mix(seed);
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  return Mix(h);
}

/// A sequence of values from a seed.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
  uint64_t next() { return Mix(state_++ * 0xD1B54A32D192ED03ull); }
  /// Uniform in [0, n); n > 0.
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }

 private:
  uint64_t state_;
};

}  // namespace qz::sim
