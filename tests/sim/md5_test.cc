// MD5 against the test suite of RFC 1321 (appendix A.5), and the login
// digest against values computed offline with Python's hashlib over the low
// bytes of the UTF-16 units (see login_digest_cases below).
#include "sim/md5.h"

#include <gtest/gtest.h>

#include "sim/login_digest.h"
#include "tests/support/rfc1321_vectors.h"

namespace qz::sim {
namespace {

TEST(Md5, MatchesRfc1321TestSuite) {
  for (const auto& c : testing::kRfc1321Vectors) {
    EXPECT_EQ(HexUpper(Md5(c.message)), c.digest) << '"' << c.message << '"';
  }
}

TEST(Md5, PaddingBoundaries) {
  // 55, 56 and 64 bytes straddle the one- and two-block tails (Python hashlib).
  EXPECT_EQ(HexUpper(Md5(std::string(55, 'x'))), "04364420E25C512FD958A70738AA8F72");
  EXPECT_EQ(HexUpper(Md5(std::string(56, 'x'))), "668A72D5BA17F08E62DABCAFAD6DB14B");
  EXPECT_EQ(HexUpper(Md5(std::string(64, 'x'))), "C1BB4F81D892B2D57947682AEB252456");
}

TEST(LoginDigest, MatchesOfflineReference) {
  // Computed with Python: B = low byte of each UTF-16LE unit,
  // d1 = X(H(H(H(B(pw))))), P = X(H(B(d1 + code.upper()))).
  const struct {
    const char* password;
    const char* code;
    const char* p;
  } kCases[] = {
      {"qzalbum", "ABCD", "08FDB54896A77974C3DF33DFA320EA85"},
      {"qzalbum", "abcd", "08FDB54896A77974C3DF33DFA320EA85"},  // code case does not matter
      {"qzalbum", "N5ZY", "8251880F4F491EF54338D350FCA00F18"},
      {"中文密码x", "K7QX", "8303A25E0DF0315D5A0B5EB62E8791C1"},
      {"p😀w", "ZZ22", "A015C95E2BBACACBB3A0C79D8541A1D5"},  // a surrogate pair
      {"-", "ABCD", "093A12331D59978D849D62E3A30C8540"},
      {"中", "ABCD", "093A12331D59978D849D62E3A30C8540"},  // U+4E2D keeps only 0x2D
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ExpectedLoginDigest(c.password, c.code), c.p) << c.password << " / " << c.code;
  }
}

TEST(LoginDigest, LowBytesOfUtf16Units) {
  EXPECT_EQ(LowBytesOfUtf16("abc"), "abc");
  EXPECT_EQ(LowBytesOfUtf16("中"), "\x2D");
  EXPECT_EQ(LowBytesOfUtf16("😀"), std::string("\x3D\x00", 2));  // D83D DE00
}

}  // namespace
}  // namespace qz::sim
