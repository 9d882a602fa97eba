// MD5: 64-byte blocks of 16 little-endian words, four rounds of sixteen
// steps, the bit length in the last block.
#include "facilities/md5_digest.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "facilities/erase_secret.h"

namespace qz {
namespace {

using Word = std::uint32_t;

// The step constants: floor(2^32 * |sin(i + 1)|) (RFC 1321, 3.4).
const std::array<Word, 64>& SineTable() {
  static const std::array<Word, 64> table = [] {
    std::array<Word, 64> t{};
    for (int i = 0; i < 64; ++i)
      t[i] = static_cast<Word>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    return t;
  }();
  return table;
}

constexpr int kRotations[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

Word Rotl(Word x, int n) { return (x << n) | (x >> (32 - n)); }

void AddBlock(Word state[4], const unsigned char* block) {
  Word x[16];
  for (int i = 0; i < 16; ++i) {
    x[i] = Word(block[4 * i]) | Word(block[4 * i + 1]) << 8 | Word(block[4 * i + 2]) << 16 |
           Word(block[4 * i + 3]) << 24;
  }
  const std::array<Word, 64>& t = SineTable();
  Word a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    Word mixed;
    int word;
    switch (round) {
      case 0:
        mixed = (b & c) | (~b & d);
        word = step;
        break;
      case 1:
        mixed = (b & d) | (c & ~d);
        word = (1 + 5 * step) % 16;
        break;
      case 2:
        mixed = b ^ c ^ d;
        word = (5 + 3 * step) % 16;
        break;
      default:
        mixed = c ^ (b | ~d);
        word = (7 * step) % 16;
        break;
    }
    const Word rotated = b + Rotl(a + mixed + x[word] + t[step], kRotations[round][step % 4]);
    a = d;
    d = c;
    c = b;
    b = rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  EraseSecret(x, sizeof x);
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
  Word state[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t whole = bytes.size() - bytes.size() % 64;
  for (size_t at = 0; at < whole; at += 64) AddBlock(state, data + at);

  // The rest, a 1 bit, zeros up to 8 bytes short of a block end, the length.
  unsigned char last[128] = {};
  const size_t rest = bytes.size() - whole;
  if (rest > 0) std::memcpy(last, data + whole, rest);
  last[rest] = 0x80;
  const size_t lastSize = rest + 1 + 8 <= 64 ? 64 : 128;
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  for (int i = 0; i < 8; ++i) last[lastSize - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
  for (size_t at = 0; at < lastSize; at += 64) AddBlock(state, last + at);
  EraseSecret(last, sizeof last);

  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (int i = 0; i < 16; ++i) {
    const unsigned byte = (state[i / 4] >> (8 * (i % 4))) & 0xFF;
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  EraseSecret(state, sizeof state);
  return hex;
}

}  // namespace qz
