// The lists' times: China-time texts and Unix seconds read, the forms that
// mean "no time" refused (they must not give a file the time of 1970), and
// the ISO texts of the metadata file. Expected seconds from python's
// datetime with a +08:00 zone.
#include <gtest/gtest.h>

#include "download/list_time.h"

namespace qz {
namespace {

TEST(ListTime, ReadsTheListsForms) {
  struct Case {
    const char* text;
    int64_t seconds;
  } cases[] = {
      {"2015-06-01 12:30:00", 1433133000},
      {"2024-02-29 23:59:59", 1709222399},  // a leap day
      {"2012-01-02_03:04:05", 1325444645},  // the classic list's form
      {" 2015-06-01 12:30:00 ", 1433133000},
      {"2019-12-31", 1577721600},           // a date alone: its midnight
      {"1433133000", 1433133000},           // Unix seconds
      {"", kNoTime},
      {"0", kNoTime},
      {"0000-00-00 00:00:00", kNoTime},
      {"1970-01-01 08:00:00", kNoTime},  // second 0: no time either
      {"1969-12-31 23:00:00", kNoTime},
      {"2023-02-29 10:00:00", kNoTime},
      {"2015-13-01 10:00:00", kNoTime},
      {"2015-06-01 24:00:00", kNoTime},
      {"2015-06-01 12:30", kNoTime},
      {"2015-06-0112:30:00", kNoTime},
      {"yesterday", kNoTime},
      {"-5", kNoTime},
      {"99999999999999999999", kNoTime},
  };
  for (const Case& c : cases) EXPECT_EQ(ListTime(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(ListTime, WritesIsoTexts) {
  EXPECT_EQ(ChinaTimeText(1433133000), "2015-06-01T12:30:00+08:00");
  EXPECT_EQ(ChinaTimeText(1709222399), "2024-02-29T23:59:59+08:00");
  EXPECT_EQ(UtcTimeText(1798862400), "2027-01-02T04:00:00Z");
  for (const char* text : {"2015-06-01 12:30:00", "2000-02-29 00:00:00", "2099-12-31 23:59:59"}) {
    std::string iso = ChinaTimeText(ListTime(text));
    EXPECT_EQ(iso.substr(0, 10) + " " + iso.substr(11, 8), text);
  }
}

}  // namespace
}  // namespace qz
