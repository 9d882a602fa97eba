// The thread count read from edit 1021.
#include <gtest/gtest.h>

#include "download/thread_count.h"
#include "frontend/thread_count_text.h"
#include "text/code_page.h"

namespace qz {
namespace {

TEST(ParseThreadCount, LeadingDigits) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"20", 20},
      {"", 0},
      {"abc", 0},
      {"7x9", 7},
      {"007", 7},
      {LocalText("１２"), 12},               // full-width digits count
      {LocalText("3４"), 34},                // mixed
      {LocalText("中5"), 0},                 // not leading
      {"99999999999999999999", 2147483647},  // saturates
  };
  for (const auto& c : cases) EXPECT_EQ(ParseThreadCount(c.text), c.expected) << c.text;
}

TEST(BoundedThreadCount, WithinOneToTheBound) {
  const struct {
    int count, expected;
  } cases[] = {
      {0, 1},
      {-3, 1},
      {1, 1},
      {20, 20},
      {kThreadCountBound, kThreadCountBound},
      {kThreadCountBound + 1, kThreadCountBound},
      {2147483647, kThreadCountBound},
  };
  for (const auto& c : cases) EXPECT_EQ(BoundedThreadCount(c.count), c.expected) << c.count;
}

}  // namespace
}  // namespace qz
