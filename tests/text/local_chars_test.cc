// Character stepping under the two rules, and the search that uses it.
//
// The kGbk boundaries of two-byte and lone bytes agree with Python's codecs:
// each character below is one character of
// bytes.decode("gbk", "replace") ("\x81\x20" gives "\ufffd "), and
// "\x81\x30\x81\x30" is U+0080 under "gb18030".
#include "text/local_chars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

std::vector<size_t> Lengths(const std::string& text, CharRule rule) {
  std::vector<size_t> lengths;
  for (size_t at = 0; at < text.size(); at += lengths.back()) {
    lengths.push_back(LocalCharLength(text, at, rule));
  }
  return lengths;
}

TEST(LocalCharLength, TheTwoRules) {
  struct Case {
    std::string text;
    std::vector<size_t> gbk, highByte;
  } cases[] = {
      {"\x81\x20", {1, 1}, {2}},  // 0x20 is no trail byte
      {"\x81\x40", {2}, {2}},
      {"\x81\x7F", {1, 1}, {2}},
      {"\x81\xFF", {1, 1}, {2}},
      {"\x80"
       "a",
       {1, 1},
       {2}},  // 0x80 leads nothing in code page 936
      {"\xFF"
       "A",
       {1, 1},
       {2}},
      {"\x81\x30\x81\x30", {4}, {2, 2}},
      {"a\xD6\xD0", {1, 2}, {1, 2}},
      {"x\xC1", {1, 1}, {1, 1}},  // cut short by the end
      {"\xC1"
       "a/",
       {2, 1},
       {2, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lengths(c.text, CharRule::kGbk), c.gbk) << testing::PrintToString(c.text);
    EXPECT_EQ(Lengths(c.text, CharRule::kHighByte), c.highByte) << testing::PrintToString(c.text);
  }
}

TEST(FindLocalText, StepsOverWholeCharacters) {
  constexpr size_t kNone = std::string::npos;
  // The needle "\xB0\xA1" must not match across the boundary of the two
  // characters "\xC1\xB0" "\xA1\xA2".
  struct Case {
    std::string text, needle;
    size_t gbk, highByte;
  } cases[] = {
      {"abc", "bc", 1, 1},
      {"abc", "", kNone, kNone},
      {"", "a", kNone, kNone},
      {"ab", "abc", kNone, kNone},
      {"\xC1\xB0\xA1\xA2", "\xB0\xA1", kNone, kNone},
      {"\xC1\xB0\xB0\xA1", "\xB0\xA1", 2, 2},
      {"x\xC1\xB0"
       "ab",
       "ab", 3, 3},
      {"\xC1"
       "ab",
       "ab", kNone, kNone},  // "a" is the trail byte of 0xC1
      {"\x81\x20"
       "ab",
       " a", 1, kNone},
      {"\x80\xB5\xC7\xC2\xBC", "\xB5\xC7\xC2\xBC", 1, kNone},  // "€登录"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(FindLocalText(c.text, c.needle, CharRule::kGbk), c.gbk);
    EXPECT_EQ(FindLocalText(c.text, c.needle, CharRule::kHighByte), c.highByte);
  }
}

}  // namespace
}  // namespace qz
