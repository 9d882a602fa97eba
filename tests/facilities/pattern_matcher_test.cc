// PatternMatcher against JavaScript's RegExp (pattern_cases.inc, made with
// node by gen_pattern_cases.js), plus its lifecycle and the rules that
// differ from JavaScript (the dot refuses only a line feed).
#include "facilities/pattern_matcher.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/facilities/case_member.h"
#include "text/code_page.h"

namespace qz {
namespace {

#include "tests/facilities/pattern_cases.inc"

bool Has(std::string_view flags, char f) { return flags.find(f) != std::string_view::npos; }

// Checks one generated case; texts go in and come out in the local code page.
void ExpectCase(json_object* c) {
  const std::string name = Member(c, "name");
  const std::string flags = Member(c, "flags");
  PatternMatcher m;
  ASSERT_TRUE(m.create(Utf8ToLocal(Member(c, "pattern")), Has(flags, 'i'), Has(flags, 'm'),
                       Has(flags, 'g')));
  const std::string subject = Utf8ToLocal(Member(c, "subject"));
  json_object* matches = json_object_object_get(c, "matches");
  const int n = static_cast<int>(json_object_array_length(matches));
  ASSERT_EQ(m.execute(subject), n) << name;
  EXPECT_EQ(m.matchCount(), n) << name;
  for (int i = 1; i <= n; ++i) {
    json_object* match = json_object_array_get_idx(matches, i - 1);
    const int groups = static_cast<int>(json_object_array_length(match)) - 1;
    EXPECT_EQ(m.subMatchCount(), groups) << name;
    EXPECT_EQ(LocalToUtf8(m.matchValue(i)),
              json_object_get_string(json_object_array_get_idx(match, 0)))
        << name << " match " << i;
    for (int j = 1; j <= groups; ++j) {
      json_object* g = json_object_array_get_idx(match, j);
      EXPECT_EQ(LocalToUtf8(m.subMatch(i, j)), g == nullptr ? "" : json_object_get_string(g))
          << name << " match " << i << " group " << j;
    }
  }
  for (int j = 1; j <= m.subMatchCount(); ++j) {
    const std::vector<std::string> column = m.subMatches(j);
    ASSERT_EQ(column.size(), static_cast<size_t>(n)) << name;
    for (int i = 1; i <= n; ++i) EXPECT_EQ(column[i - 1], m.subMatch(i, j)) << name;
  }
  if (json_object_object_get_ex(c, "replaced", nullptr)) {
    EXPECT_EQ(LocalToUtf8(m.replace(subject, Utf8ToLocal(Member(c, "replacement")))),
              Member(c, "replaced"))
        << name;
  }
}

TEST(PatternMatcherTest, AgreesWithJavaScriptRegExp) {
  json_object* cases = json_tokener_parse(kPatternCasesJson);
  ASSERT_NE(cases, nullptr);
  ASSERT_GT(json_object_array_length(cases), 30u);
  for (size_t k = 0; k < json_object_array_length(cases); ++k) {
    SCOPED_TRACE(Member(json_object_array_get_idx(cases, k), "name"));
    ExpectCase(json_object_array_get_idx(cases, k));
  }
  json_object_put(cases);
}

TEST(PatternMatcherTest, DotRefusesOnlyTheLineFeed) {
  PatternMatcher m;
  m.create("a(.)b");
  ASSERT_EQ(m.execute("a\rb a\nb a\tb"), 2);
  EXPECT_EQ(m.subMatch(1, 1), "\r");
  EXPECT_EQ(m.subMatch(2, 1), "\t");
}

TEST(PatternMatcherTest, LifecycleAndIndexBounds) {
  PatternMatcher m;
  EXPECT_EQ(m.pattern(), "");
  EXPECT_EQ(m.execute("abc"), 0);
  EXPECT_EQ(m.subMatch(1, 1), "");
  EXPECT_EQ(m.subMatchCount(), 0);

  ASSERT_TRUE(m.create("<id>(.*?)</id>"));
  EXPECT_EQ(m.pattern(), "<id>(.*?)</id>");
  ASSERT_EQ(m.execute("<id>7</id><id>8</id>"), 2);
  EXPECT_EQ(m.subMatch(2, 1), "8");
  EXPECT_EQ(m.subMatches(1), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(m.subMatches(2), (std::vector<std::string>{"", ""}));  // no such group
  for (auto [i, j] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 2}, {-1, 1}}) {
    EXPECT_EQ(m.subMatch(i, j), "") << i << "," << j;
  }
  EXPECT_EQ(m.matchValue(0), "");
  EXPECT_EQ(m.matchValue(3), "");

  ASSERT_TRUE(m.create("<total>(.*?)</total>"));
  EXPECT_EQ(m.matchCount(), 0);
  EXPECT_EQ(m.subMatch(1, 1), "");
  EXPECT_EQ(m.execute("<total>0042</total>"), 1);
  EXPECT_EQ(m.subMatch(1, 1), "0042");
  EXPECT_EQ(m.execute("nothing"), 0);
  EXPECT_EQ(m.matchCount(), 0);
  EXPECT_TRUE(m.subMatches(1).empty());
}

TEST(PatternMatcherTest, RejectedPatternGivesNothing) {
  PatternMatcher m;
  EXPECT_TRUE(m.create("(unclosed"));
  EXPECT_EQ(m.pattern(), "(unclosed");
  EXPECT_EQ(m.execute("(unclosed"), 0);
  EXPECT_EQ(m.subMatchCount(), 0);
  EXPECT_EQ(m.replace("abc", "x"), "");
}

TEST(PatternMatcherTest, CopySharesMatchesUntilItIsRecreated) {
  PatternMatcher a;
  a.create("(\\d)");
  ASSERT_EQ(a.execute("1 2"), 2);
  PatternMatcher b(a);
  EXPECT_EQ(b.matchCount(), 2);
  EXPECT_EQ(b.subMatch(2, 1), "2");
  b.create("x");
  EXPECT_EQ(b.matchCount(), 0);
  EXPECT_EQ(a.subMatch(1, 1), "1");
  b = a;
  EXPECT_EQ(b.pattern(), "(\\d)");
  EXPECT_EQ(b.execute("7"), 1);
  EXPECT_EQ(a.matchCount(), 2);
}

TEST(PatternMatcherTest, GbkBytesInAndOut) {
  const std::string title = Utf8ToGbkText("海边的照片");
  PatternMatcher m;
  m.create(Utf8ToGbkText("<name><!\\[CDATA\\[(.*?) \\]\\]></name>"));
  ASSERT_EQ(m.execute("<NAME><![CDATA[" + title + " ]]></NAME>"), 1);
  EXPECT_EQ(m.subMatch(1, 1), title);
  // A negated class takes the double-byte character whole, not one byte.
  m.create("[^a]");
  ASSERT_EQ(m.execute(Utf8ToGbkText("照")), 1);
  EXPECT_EQ(m.matchValue(1), Utf8ToGbkText("照"));
}

TEST(PatternMatcherTest, LargePhotoListFindsEveryPhoto) {
  std::string list;
  const int photos = 20000;
  for (int k = 0; k < photos; ++k) {
    list += "<photo><modifytime>1325376000</modifytime>\n<x>" + std::to_string(k) +
            "</x>\n<name><![CDATA[" + Utf8ToGbkText("照片") + std::to_string(k) +
            " ]]></name>\n<origin>o</origin>\n<origin_url><![CDATA[http://h/" + std::to_string(k) +
            ".jpg ]]></origin_url></photo>\n";
  }
  PatternMatcher m;
  m.create(
      "<modifytime>[^\\s]*</modifytime>[\\s\\S]*?<name><!\\[CDATA\\[(.*?) "
      "\\]\\]></name>[\\s\\S]*?<origin>[^\\s]*</origin>");
  ASSERT_EQ(m.execute(list), photos);
  EXPECT_EQ(m.subMatch(photos, 1), Utf8ToGbkText("照片") + std::to_string(photos - 1));
  m.create("<origin_url><!\\[CDATA\\[(.*?) \\]\\]></origin_url>");
  ASSERT_EQ(m.execute(list), photos);
  EXPECT_EQ(m.subMatch(1, 1), "http://h/0.jpg");
}

TEST(PatternMatcherTest, MatchersOnSeveralThreads) {
  std::vector<std::thread> threads;
  std::vector<int> found(6, 0);
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 200; ++k) {
        PatternMatcher m;
        m.create("<id>(.*?)</id>");
        m.execute("<id>" + std::to_string(t) + "</id><ID>x</ID>");
        if (m.subMatch(1, 1) == std::to_string(t) && m.subMatch(2, 1) == "x") ++found[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : found) EXPECT_EQ(f, 200);
}

}  // namespace
}  // namespace qz
