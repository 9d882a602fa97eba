// The UTF-8 decoder's lengths on valid and invalid input.
#include "text/unicode_units.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(UnicodeUnitsTest, DecodesOneCharacterAndReportsItsLength) {
  struct Case {
    const char* bytes;
    size_t n;
    char32_t cp;
    size_t used;
  } cases[] = {
      {"A", 1, U'A', 1},
      {"\xC3\xA9", 2, U'é', 2},
      {"\xE7\x85\xA7", 3, U'照', 3},
      {"\xF0\x9F\x98\x80", 4, U'😀', 4},
      {"\xE7\x85", 2, kReplacementChar, 2},      // cut short: one subpart
      {"\xE0\x80\x80", 3, kReplacementChar, 1},  // overlong: lead alone
      {"\xED\xA0\x80", 3, kReplacementChar, 1},  // surrogate
      {"\xF4\x90\x80\x80", 4, kReplacementChar, 1},
      {"\x80", 1, kReplacementChar, 1},
  };
  for (const Case& c : cases) {
    char32_t cp = 0;
    EXPECT_EQ(DecodeUtf8Char(reinterpret_cast<const unsigned char*>(c.bytes), c.n, &cp), c.used)
        << c.bytes;
    EXPECT_EQ(cp, c.cp) << c.bytes;
  }
}

}  // namespace
}  // namespace qz
