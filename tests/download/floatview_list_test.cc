// The floatview list page by page: which keys it asks, where it ends, and
// whether what it did not name is known (whole) or not.
#include "download/floatview_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/service_json.h"

namespace qz {
namespace {

/// A page naming keys (each with the raw address "raw-KEY", "-" for none).
std::string Photos(const std::vector<std::string>& keys, bool last) {
  std::string list;
  for (const std::string& key : keys) {
    const std::string raw = key == "-" ? "" : "raw-" + key;
    list += (list.empty() ? "" : ",") + std::string(R"({"picKey":")") +
            (key == "-" ? "k-none" : key) + R"(","raw":")" + raw + "\"}";
  }
  return R"({"code":0,"data":{"photos":[)" + list + "],\"last\":" + (last ? "true" : "false") +
         "}}";
}

struct Case {
  const char* name;
  std::map<std::string, std::string> pages;  // by picKey; missing: the page fails
  long long expectedPhotos;
  std::vector<std::string> asked;
  bool whole;
  std::string reason;  // its start, when not whole
};

TEST(FloatviewList, AsksEachPageOnceFromTheLastKeyAndEnds) {
  // A list that never ends: every key names the next one.
  std::map<std::string, std::string> endless;
  for (int n = 1; n <= 20; ++n) {
    endless["k" + std::to_string(n)] =
        Photos({"k" + std::to_string(n), "k" + std::to_string(n + 1)}, false);
  }
  const Case cases[] = {
      {"marked last",
       {{"k1", Photos({"k1", "k2", "k3"}, false)}, {"k3", Photos({"k3", "k4"}, true)}},
       4,
       {"k1", "k3"},
       true,
       ""},
      {"a page of only the key asked",
       {{"k1", Photos({"k1", "k2"}, false)}, {"k2", Photos({"k2"}, false)}},
       2,
       {"k1", "k2"},
       true,
       ""},
      {"an empty page", {{"k1", Photos({"k2"}, false)}, {"k2", Photos({}, false)}}, 2, {"k1", "k2"},
       true, ""},
      {"a key asked before, not asked again",
       {{"k1", Photos({"k1", "k2", "k3"}, false)}, {"k3", Photos({"k3", "k1"}, false)}},
       3,
       {"k1", "k3"},
       true,
       ""},
      {"a page that fails",
       {{"k1", Photos({"k1", "k2"}, false)}},
       4,
       {"k1", "k2"},
       false,
       "floatview list: "},
      // Two photos expected, two a page: twice the one page needed, plus two.
      {"no end, cut by the bound", endless, 2, {"k1", "k2", "k3", "k4"}, false,
       "floatview list cut after 4 pages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    FloatviewList list([&](const std::string& picKey) {
      asked.push_back(picKey);
      ServiceAnswer answer;
      auto page = c.pages.find(picKey);
      if (page == c.pages.end()) {
        answer.reason = "code -3000";
        return answer;
      }
      int dropped = 0;
      answer.root = ParseServiceAnswer(page->second, "photos", &dropped);
      answer.ok = answer.root != nullptr;
      return answer;
    });
    for (int reads = 0; !list.ended() && reads < 100; ++reads) list.readPage("k1", c.expectedPhotos);
    EXPECT_TRUE(list.ended());
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(list.whole(), c.whole);
    EXPECT_EQ(list.reason().substr(0, c.reason.size()), c.reason);
    list.readPage("k1", c.expectedPhotos);
    EXPECT_EQ(asked.size(), c.asked.size()) << "asked after its end";
  }
}

TEST(FloatviewList, KeepsTheAddressesUntilForgotten) {
  FloatviewList list([](const std::string&) {
    ServiceAnswer answer;
    int dropped = 0;
    answer.root = ParseServiceAnswer(Photos({"k1", "-", "k2"}, true), "photos", &dropped);
    answer.ok = true;
    return answer;
  });
  EXPECT_EQ(list.find("k1"), nullptr);  // nothing read yet
  list.readPage("k1", 3);
  ASSERT_NE(list.find("k1"), nullptr);
  EXPECT_EQ(*list.find("k1"), "raw-k1");
  ASSERT_NE(list.find("k-none"), nullptr);
  EXPECT_EQ(*list.find("k-none"), "");  // named, without a raw address
  EXPECT_EQ(list.find("k3"), nullptr);
  list.forget([](const std::string& key) { return key != "k2"; });
  EXPECT_EQ(list.kept(), 1u);
  EXPECT_EQ(list.find("k1"), nullptr);
  ASSERT_NE(list.find("k2"), nullptr);
  EXPECT_EQ(*list.find("k2"), "raw-k2");
}

}  // namespace
}  // namespace qz
