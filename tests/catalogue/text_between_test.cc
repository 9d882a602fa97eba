// TextBetween: byte positions, missing markers, double-byte stepping.
#include <gtest/gtest.h>

#include "catalogue/album_list.h"

namespace qz {
namespace {

struct Case {
  const char* name;
  std::string text, start, end, expected;
};

TEST(TextBetween, Table) {
  const Case cases[] = {
      {"host between markers", "<p>a.b:80</p><nu>c</nu>", "<p>", "</p>", "a.b:80"},
      {"second marker pair", "<p>a</p><nu>c.d</nu>", "<nu>", "</nu>", "c.d"},
      {"first occurrence wins", "<p>A</p><p>B</p>", "<p>", "</p>", "A"},
      {"end marker missing", "<p>host", "<p>", "</p>", ""},
      {"start missing: from byte 2", "xyz</p>", "<p>", "</p>", "yz"},
      {"markers adjacent", "<p></p>", "<p>", "</p>", ""},
      {"empty text", "", "<p>", "</p>", ""},
      {"empty start marker", "ab</p>", "", "</p>", "ab"},
      {"empty end marker", "<p>ab</p>", "<p>", "", ""},
      {"end before start", "</p><p>x", "<p>", "</p>", ""},
      // 0xB0 takes the "<" after it as its second byte, so "<p>" is not
      // found there; the end search then starts at byte 2.
      {"lead byte swallows marker", "\xB0<p>X</p>", "<p>", "</p>", "<p>X"},
      {"double-byte value kept whole", "<p>\xD6\xD0</p>", "<p>", "</p>", "\xD6\xD0"},
      {"start marker at the very end", "ab<p>", "<p>", "</p>", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextBetween(c.text, c.start, c.end), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qz
