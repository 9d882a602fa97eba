// StreamPattern against JavaScript's RegExp (pattern_cases.inc, made with
// node): every global case's subject arrives in pieces of a few sizes, the
// text before position() - keepBefore() is dropped as it goes, and the
// matches must be node's, in order. Also the search that waits on a lazy
// run reaching to the end of what has arrived.
#include "facilities/stream_pattern.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <string>
#include <vector>

#include "facilities/pattern_replacement.h"
#include "tests/facilities/case_member.h"
#include "text/code_page.h"

namespace qz {
namespace {

#include "tests/facilities/pattern_cases.inc"

struct Found {
  std::string value;
  std::string group;  // group 1, empty when unset
  bool operator==(const Found&) const = default;
};

// Feeds subject (UTF-8) in pieces of about `piece` bytes, never inside a
// character, keeping only the text the pattern still needs.
std::vector<Found> Streamed(StreamPattern& pattern, const std::string& subject, size_t piece) {
  std::vector<Found> found;
  std::string window;
  size_t base = 0;
  size_t fed = 0;
  auto take = [&](bool ended) {
    StreamPattern::Match m;
    while (pattern.next(window, base, ended, &m) == StreamPattern::Found::kMatch) {
      std::string group;
      if (m.groupStart != kUnsetOffset)
        group = window.substr(m.groupStart - base, m.groupEnd - m.groupStart);
      found.push_back({window.substr(m.start - base, m.end - m.start), group});
    }
  };
  while (fed < subject.size()) {
    size_t to = std::min(subject.size(), fed + piece);
    while (to < subject.size() && (static_cast<unsigned char>(subject[to]) & 0xC0) == 0x80) ++to;
    window += subject.substr(fed, to - fed);
    fed = to;
    take(false);
    size_t keep =
        pattern.position() > pattern.keepBefore() ? pattern.position() - pattern.keepBefore() : 0;
    while (keep > base && (static_cast<unsigned char>(window[keep - base]) & 0xC0) == 0x80) --keep;
    if (keep > base) {
      window.erase(0, keep - base);
      base = keep;
    }
  }
  take(true);
  return found;
}

TEST(StreamPatternTest, PiecesGiveJavaScriptsMatches) {
  json_object* cases = json_tokener_parse(kPatternCasesJson);
  ASSERT_NE(cases, nullptr);
  int tried = 0;
  for (size_t k = 0; k < json_object_array_length(cases); ++k) {
    json_object* c = json_object_array_get_idx(cases, k);
    const std::string flags = Member(c, "flags");
    json_object* invalid = json_object_object_get(c, "invalid");
    if (flags.find('g') == std::string::npos || json_object_get_boolean(invalid)) continue;
    ++tried;
    const std::string name = Member(c, "name");
    std::vector<Found> expected;
    json_object* matches = json_object_object_get(c, "matches");
    for (size_t i = 0; i < json_object_array_length(matches); ++i) {
      json_object* match = json_object_array_get_idx(matches, i);
      json_object* group =
          json_object_array_length(match) > 1 ? json_object_array_get_idx(match, 1) : nullptr;
      expected.push_back({json_object_get_string(json_object_array_get_idx(match, 0)),
                          group == nullptr ? "" : json_object_get_string(group)});
    }
    const std::string subject = Member(c, "subject");
    for (size_t piece : {size_t{1}, size_t{2}, size_t{5}, subject.size() + 1}) {
      StreamPattern pattern;
      pattern.create(Utf8ToLocal(Member(c, "pattern")), flags.find('i') != std::string::npos,
                     flags.find('m') != std::string::npos);
      EXPECT_EQ(Streamed(pattern, subject, piece), expected) << name << ", pieces of " << piece;
    }
  }
  EXPECT_GT(tried, 20);
  json_object_put(cases);
}

// A lazy run that reaches to the end of what has arrived: no match is told
// before the text that ends it arrives, and the one found is the first.
TEST(StreamPatternTest, WaitsForTheTextThatEndsALazyRun) {
  StreamPattern pattern;
  pattern.create(R"(<t>[\s\S]*?<n>(.*?) </n>)");
  const std::string text = "<t>1 <n>a</n>\n<n>b </n><t><n>c </n>";
  const size_t afterB = text.find("b </n>") + 6;
  auto group = [&text](const StreamPattern::Match& m) {
    return text.substr(m.groupStart, m.groupEnd - m.groupStart);
  };
  StreamPattern::Match m;
  for (size_t arrived = 1; arrived < afterB; ++arrived) {
    EXPECT_EQ(pattern.next(std::string_view(text).substr(0, arrived), 0, false, &m),
              StreamPattern::Found::kNeedMore)
        << arrived;
  }
  EXPECT_EQ(pattern.position(), 0u);  // the search waits at the run's start
  ASSERT_EQ(pattern.next(text, 0, false, &m), StreamPattern::Found::kMatch);
  EXPECT_EQ(group(m), "b");
  EXPECT_EQ(m.end, afterB);
  ASSERT_EQ(pattern.next(text, 0, true, &m), StreamPattern::Found::kMatch);
  EXPECT_EQ(group(m), "c");
  EXPECT_EQ(pattern.next(text, 0, true, &m), StreamPattern::Found::kNone);
}

}  // namespace
}  // namespace qz
