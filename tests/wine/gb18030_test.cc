// The Windows GB18030 converter agrees with glibc's iconv on every scalar
// value (encoding) and on every two-byte and four-byte code (decoding). The
// reference comes from gb18030_reference, run natively.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/gb18030_win.h"

namespace qz {
namespace {

// Loads the whole reference into data_ before the test body runs, then walks it once with at_ as
// the cursor. The reference carries no offsets, so the loops must read its records in the order
// they were written; one skipped or extra record would shift all that follow. The encoding loop
// moves at_ itself, while the decoding loops move it through Word and pass the value to
// ExpectDecodes.
class Gb18030Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("QZ_GB18030_REFERENCE");
    ASSERT_NE(path, nullptr) << "QZ_GB18030_REFERENCE names the reference file";
    std::FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr) << path;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data_.append(buffer, n);
    std::fclose(f);
  }
  uint32_t Word() {
    uint32_t w = 0;
    for (int k = 3; k >= 0; --k) w = w << 8 | static_cast<unsigned char>(data_[at_ + k]);
    at_ += 4;
    return w;
  }
  // A failed decode, or one that leaves bytes of the code unused, counts as 0xFFFFFFFF, the
  // reference's mark for no character, so both sides can agree on a rejection.
  void ExpectDecodes(const std::string& code, uint32_t want, int* wrong) {
    char32_t cp = 0;
    size_t used = 0;
    Gb18030Read r =
        Gb18030Decode(reinterpret_cast<const unsigned char*>(code.data()), code.size(), &cp, &used);
    const bool ok = r == Gb18030Read::kChar && used == code.size();
    const uint32_t got = ok ? static_cast<uint32_t>(cp) : 0xFFFFFFFF;
    if (got != want && ++*wrong <= 10) {
      ADD_FAILURE() << "code " << std::hex
                    << static_cast<unsigned>(static_cast<unsigned char>(code[0]))
                    << " ... decodes to " << got << ", iconv gives " << want;
    }
  }
  std::string data_;
  size_t at_ = 0;
};

// Linear 39419 gives 84 31 A4 39, the last code of the first range tested.
std::string FourByte(uint32_t linear) {
  return {static_cast<char>(0x81 + linear / 12600), static_cast<char>(0x30 + linear / 1260 % 10),
          static_cast<char>(0x81 + linear / 10 % 126), static_cast<char>(0x30 + linear % 10)};
}

TEST_F(Gb18030Test, AgreesWithIconvOnEveryCodePointAndCode) {
  int wrong = 0;
  for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    ASSERT_LT(at_, data_.size());
    const size_t length = static_cast<unsigned char>(data_[at_++]);
    const std::string want = data_.substr(at_, length);
    at_ += length;
    std::string got;
    // A refused encoding compares as empty, matching a length byte of 0.
    if (!Gb18030Encode(cp, &got)) got.clear();
    if (got != want && ++wrong <= 10)
      ADD_FAILURE() << "U+" << std::hex << cp << " encodes differently";
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      ExpectDecodes({static_cast<char>(lead), static_cast<char>(trail)}, Word(), &wrong);
    }
  }
  for (uint32_t linear = 0; linear < 39420; ++linear)
    ExpectDecodes(FourByte(linear), Word(), &wrong);
  // Linear 189000 is 90 30 81 30, which stands for U+10000; 0x100000 codes reach U+10FFFF.
  for (uint32_t linear = 189000; linear < 189000 + 0x100000; ++linear) {
    ExpectDecodes(FourByte(linear), Word(), &wrong);
  }
  // Bytes left over would mean the loops and the reference disagree on the records.
  EXPECT_EQ(at_, data_.size());
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace qz
