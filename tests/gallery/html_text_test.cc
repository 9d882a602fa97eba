// Texts of the service as the pages write them: markup shown as text, file
// names that stay names in an address, times as a page shows them.
#include "gallery/html_text.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Tables of input and expected output for the functions that turn a service's text into page text,
// address segments and shown times. Each row carries a name, printed when its comparison fails,
// and a test runs its whole table even after a failure. The functions are called directly, with no
// files or shared state.
struct Case {
  const char* name;
  std::string in, out;
};

TEST(HtmlTextTest, EscapesMarkupAndMendsBrokenText) {
  const Case cases[] = {
      {"script", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"attribute break", "\" onmouseover='x'", "&quot; onmouseover=&#39;x&#39;"},
      {"closing tag", "</div></figure>", "&lt;/div&gt;&lt;/figure&gt;"},
      {"character reference", "&lt;b&gt; &amp;", "&amp;lt;b&amp;gt; &amp;amp;"},
      {"chinese and emoji", "旅行风景 🌅👍🏽", "旅行风景 🌅👍🏽"},
      {"line breaks kept", "a\tb\nc\r\n", "a\tb\nc\r\n"},
      {"controls left out", std::string("a\0b\x01\x1b[31mc\x7f", 10), "ab[31mc"},
      {"stray byte", "a\xff" "b", "a\xEF\xBF\xBD" "b"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut sequence", "\xE6\xB5", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  // Broken UTF-8 gives one replacement character for each bad byte, not for each sequence: the
  // three bytes of the surrogate become three.
  for (const Case& c : cases) EXPECT_EQ(HtmlText(c.in), c.out) << c.name;
}

TEST(HtmlTextTest, FileNamesStayOneSegment) {
  const Case cases[] = {
      {"plain", "IMG_0001.JPG", "IMG_0001.JPG"},
      {"fragment, query, percent, space", "a b#c?d%e.JPG", "a%20b%23c%3Fd%25e.JPG"},
      {"scheme", "javascript:alert(1)", "javascript%3Aalert%281%29"},
      {"quote and markup", "\"><img>", "%22%3E%3Cimg%3E"},
      {"separators", "a/b\\c", "a%2Fb%5Cc"},
      {"chinese", "海边.JPG", "%E6%B5%B7%E8%BE%B9.JPG"},
      {"unreserved", "-._~", "-._~"},
  };
  // Escaping works byte by byte on the UTF-8, so 海 becomes %E6%B5%B7.
  for (const Case& c : cases) EXPECT_EQ(UrlSegment(c.in), c.out) << c.name;
}

TEST(HtmlTextTest, TimesShownToTheMinute) {
  const Case cases[] = {
      {"with offset", "2015-05-30T08:00:59+08:00", "2015-05-30 08:00"},
      {"utc", "2027-01-05T04:00:00Z", "2027-01-05 04:00"},
      {"date only", "2015-05-30", "2015-05-30"},
      {"other form", "yesterday", "yesterday"},
      {"empty", "", ""},
  };
  // Times are cut, not rounded or moved to another zone: 08:00:59+08:00 shows as 08:00. Text of
  // another form passes through unchanged.
  for (const Case& c : cases) EXPECT_EQ(ShownTime(c.in), c.out) << c.name;
  EXPECT_EQ(ShownDate("2015-06-01T12:30:00+08:00"), "2015-06-01");
  EXPECT_EQ(ShownDate("2015"), "2015");
}

}  // namespace
}  // namespace qz
