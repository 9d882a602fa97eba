// Terminal columns of texts, and texts cut to a number of columns.
#include <gtest/gtest.h>

#include "text/display_columns.h"

namespace qz {
namespace {

TEST(DisplayColumns, CountsWideAndZeroWidthCharacters) {
  const struct {
    const char* name;
    std::string text;
    size_t columns;
  } cases[] = {
      {"ASCII", "abc 1/2", 7},
      {"Chinese", "旅行风景", 8},
      {"fullwidth forms", "ＡＢ１", 6},
      {"CJK punctuation", "，。", 4},
      {"Hangul", "한국", 4},
      {"Latin with a combining accent", "e\xCC\x81", 1},
      {"Cyrillic and Greek stay narrow", "жλ", 2},
      {"emoji", "\xF0\x9F\x98\x80", 2},
      {"an invalid byte is one replacement character", "a\xFF", 2},
      {"mixed", "下载 [3/8] 剩余 ?", 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayColumns(c.text), c.columns);
  }
}

TEST(DisplayColumns, FitKeepsWholeCharactersWithinTheLimit) {
  const struct {
    std::string text;
    size_t columns;
    std::string fit;
  } cases[] = {
      {"abcdef", 3, "abc"},
      {"旅行风景", 5, "旅行"},  // the third would straddle the limit
      {"旅行风景", 6, "旅行风"},
      {"ab旅", 3, "ab"},
      {"e\xCC\x81x", 1, "e\xCC\x81"},  // the accent goes with its letter
      {"旅行", 0, ""},
      {"short", 80, "short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.columns));
    EXPECT_EQ(FitColumns(c.text, c.columns), c.fit);
  }
}

}  // namespace
}  // namespace qz
