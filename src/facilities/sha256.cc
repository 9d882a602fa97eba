// SHA-256: 64-byte blocks of sixteen big-endian words, a schedule of 64
// words, 64 rounds over eight working words; the message ends with a 1 bit,
// zeros and its bit length in the last block (FIPS 180-4, 5.1.1 and 6.2).
// Where the processor has the SHA extensions (x86), they do the rounds:
// about 2 GB/s a core, against 330 MB/s for the plain rounds.
#include "facilities/sha256.h"

#include <atomic>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define QZ_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace qz {
namespace {

using Word = std::uint32_t;

// The first 32 bits of the fractional parts of the cube roots of the first
// 64 primes (4.2.2).
constexpr Word kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

// The first 32 bits of the fractional parts of the square roots of the
// first 8 primes (5.3.3).
constexpr Word kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

inline Word Rotr(Word x, int n) { return (x >> n) | (x << (32 - n)); }
inline Word BigSigma0(Word x) { return Rotr(x, 2) ^ Rotr(x, 13) ^ Rotr(x, 22); }
inline Word BigSigma1(Word x) { return Rotr(x, 6) ^ Rotr(x, 11) ^ Rotr(x, 25); }
inline Word SmallSigma0(Word x) { return Rotr(x, 7) ^ Rotr(x, 18) ^ (x >> 3); }
inline Word SmallSigma1(Word x) { return Rotr(x, 17) ^ Rotr(x, 19) ^ (x >> 10); }
inline Word Choose(Word x, Word y, Word z) { return (x & y) ^ (~x & z); }
inline Word Majority(Word x, Word y, Word z) { return (x & y) ^ (x & z) ^ (y & z); }

inline Word LoadBig(const unsigned char* p) {
  return Word(p[0]) << 24 | Word(p[1]) << 16 | Word(p[2]) << 8 | Word(p[3]);
}

/// Adds blocks 64-byte blocks at p to state.
void AddBlocksPlain(Word state[8], const unsigned char* p, std::size_t blocks) {
  for (; blocks > 0; --blocks, p += 64) {
    Word w[64];
    for (int t = 0; t < 16; ++t) w[t] = LoadBig(p + 4 * t);
    for (int t = 16; t < 64; ++t)
      w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];
    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
      const Word t1 = h + BigSigma1(e) + Choose(e, f, g) + kRound[t] + w[t];
      const Word t2 = BigSigma0(a) + Majority(a, b, c);
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

#ifdef QZ_SHA_INSTRUCTIONS
/// AddBlocksPlain with the SHA extensions. The state is kept as the words
/// ABEF and CDGH that sha256rnds2 takes; each step of the loop does four
/// rounds and, from the message words, the schedule's words three steps on.
__attribute__((target("sha,ssse3,sse4.1"))) void AddBlocksSha(Word state[8],
                                                             const unsigned char* p,
                                                             std::size_t blocks) {
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; blocks > 0; --blocks, p += 64) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    __m128i w[4];  // the schedule's words 4i..4i+3 of step i at w[i % 4]
    for (int k = 0; k < 4; ++k) {
      w[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)),
                              byteOrder);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      __m128i words = _mm_add_epi32(
          w[i % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * i])));
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
      if (i >= 3 && i <= 14) {
        __m128i& next = w[(i + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(w[i % 4], w[(i + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, w[i % 4]);
      }
      words = _mm_shuffle_epi32(words, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
      if (i >= 1 && i <= 12) {
        __m128i& before = w[(i + 3) % 4];
        before = _mm_sha256msg1_epu32(before, w[i % 4]);
      }
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), hgfe);
}

bool HasShaInstructions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & bit_SSSE3) != 0, sse41 = (c & bit_SSE4_1) != 0;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & bit_SHA) != 0;
}
#else
bool HasShaInstructions() { return false; }
#endif

std::atomic<bool> shaInstructionsAllowed{true};

bool ShaInstructions() {
  static const bool present = HasShaInstructions();
  return present && shaInstructionsAllowed.load(std::memory_order_relaxed);
}

void AddBlocks(Word state[8], const unsigned char* p, std::size_t blocks) {
  if (blocks == 0) return;
#ifdef QZ_SHA_INSTRUCTIONS
  if (ShaInstructions()) return AddBlocksSha(state, p, blocks);
#endif
  AddBlocksPlain(state, p, blocks);
}

}  // namespace

bool Sha256::allowShaInstructions(bool allowed) {
  shaInstructionsAllowed.store(allowed);
  return ShaInstructions();
}

void Sha256::reset() {
  std::memcpy(state_, kInitial, sizeof state_);
  filled_ = 0;
  length_ = 0;
}

void Sha256::update(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  length_ += size;
  if (filled_ > 0) {
    const std::size_t take = size < 64 - filled_ ? size : 64 - filled_;
    std::memcpy(block_ + filled_, p, take);
    filled_ += take;
    p += take;
    size -= take;
    if (filled_ < 64) return;
    AddBlocks(state_, block_, 1);
    filled_ = 0;
  }
  AddBlocks(state_, p, size / 64);
  p += size / 64 * 64;
  size %= 64;
  std::memcpy(block_, p, size);
  filled_ = size;
}

Sha256::Digest Sha256::final() const {
  Word state[8];
  std::memcpy(state, state_, sizeof state);
  // The padding: 0x80, zeros to 56 bytes of a block, the bit length.
  unsigned char last[128] = {};
  std::memcpy(last, block_, filled_);
  last[filled_] = 0x80;
  const std::size_t blocks = filled_ < 56 ? 1 : 2;
  const std::uint64_t bits = length_ * 8;
  for (int k = 0; k < 8; ++k)
    last[blocks * 64 - 1 - k] = static_cast<unsigned char>(bits >> (8 * k));
  AddBlocks(state, last, blocks);
  Digest digest;
  for (int k = 0; k < 8; ++k) {
    digest[4 * k] = static_cast<unsigned char>(state[k] >> 24);
    digest[4 * k + 1] = static_cast<unsigned char>(state[k] >> 16);
    digest[4 * k + 2] = static_cast<unsigned char>(state[k] >> 8);
    digest[4 * k + 3] = static_cast<unsigned char>(state[k]);
  }
  return digest;
}

}  // namespace qz
