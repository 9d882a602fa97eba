// The "$" forms of replacement texts, on one hand-made match.
#include "facilities/pattern_replacement.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(PatternReplacementTest, ExpandsDollarForms) {
  // Subject "xabcy"; the match is "abc" with group 1 "b" and group 2 unset.
  const size_t offsets[] = {1, 4, 2, 3, kUnsetOffset, kUnsetOffset};
  const MatchSpan match{"xabcy", offsets, 2};
  const struct {
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"<$1>", "<b>"}, {"$&", "abc"}, {"$$", "$"}, {"$`|$'", "x|y"}, {"$2", ""},   {"$3", "$3"},
      {"$0", "$0"},    {"$12", "b2"}, {"$", "$"},  {"a$b", "a$b"},   {"$01", "b"}, {"", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendReplacement(c.replacement, match, &out);
    EXPECT_EQ(out, c.expected) << c.replacement;
  }
}

}  // namespace
}  // namespace qz
