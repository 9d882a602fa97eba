// The progress bar's line on terminals of every width: never wider than
// the terminal less its last column, the count always there when it fits.
#include <gtest/gtest.h>

#include "cli/progress_line.h"
#include "text/display_columns.h"

namespace qz {
namespace {

TEST(ProgressLine, FitsEveryWidth) {
  const std::string details[] = {
      "", "1.5 MB, 300.0 KB/s, 剩余 00:05",
      "旅行风景旅行风景旅行风景旅行风景旅行风景旅行风景旅行风景旅行风景"};
  for (int columns : {1, 2, 5, 9, 10, 20, 43, 50, 80, 200}) {
    for (const std::string& detail : details) {
      SCOPED_TRACE(std::to_string(columns) + " columns, detail " + detail);
      const std::string line = ProgressLine(1234, 5678, detail, columns);
      EXPECT_LE(DisplayColumns(line), size_t(columns - 1)) << line;
      if (columns > 10) {
        EXPECT_NE(line.find("1234/5678"), std::string::npos) << line;
      }
    }
  }
}

TEST(ProgressLine, BarNarrowsBeforeTheCountAndTheDetailGoesFirst) {
  const struct {
    int columns;
    std::string line;
  } cases[] = {
      {0, "[###############...............] 5/10  剩余 00:05"},  // unknown: 80 columns
      {200, "[###############...............] 5/10  剩余 00:05"},
      {40, "[###############...............] 5/10"},  // no room for the detail
      {43, "[###############...............] 5/10  剩"},
      {20, "[######......] 5/10"},  // the bar narrows
      {12, "5/10"},                 // no bar of 5 fits, and the detail goes with the bar
      {4, "5/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(ProgressLine(5, 10, "剩余 00:05", c.columns), c.line);
  }
  EXPECT_EQ(ProgressLine(10, 10, "", 80), "[" + std::string(30, '#') + "] 10/10");
  EXPECT_EQ(ProgressLine(0, 0, "", 80), "[" + std::string(30, '.') + "] 0/0");
}

}  // namespace
}  // namespace qz
