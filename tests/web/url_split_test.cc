// Splitting URLs: parts, request targets and the length limits.
#include "web/url_split.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

struct SplitCase {
  const char* name;
  std::string url;
  bool ok;
  std::string scheme, host, target;
  int port;
};

TEST(UrlSplitTest, SplitsPartsAndTargets) {
  const SplitCase cases[] = {
      {"nothing after host", "http://h.example", true, "http", "h.example", "/", 80},
      {"lone slash", "http://h.example/", true, "http", "h.example", "/", 80},
      {"query verbatim", "http://h.example/p?a=1&b=2", true, "http", "h.example", "/p?a=1&b=2", 80},
      {"escapes kept", "http://h/a%2Fb/../c?x=%zz#f", true, "http", "h", "/a%2Fb/../c?x=%zz#f", 80},
      {"query without path", "http://h?q=1", true, "http", "h", "/", 80},
      {"explicit port", "http://127.0.0.1:8080/x", true, "http", "127.0.0.1", "/x", 8080},
      {"https default", "https://h/", true, "https", "h", "/", 443},
      {"empty port", "http://h:/x", true, "http", "h", "/x", 80},
      {"user info dropped", "http://u:p@h:81/x", true, "http", "h", "/x", 81},
      {"ipv6 literal", "http://[::1]:82/x", true, "http", "[::1]", "/x", 82},
      {"file scheme splits", "file:///etc/passwd", true, "file", "", "/etc/passwd", 0},
      {"no scheme", "h.example/x", false, "", "", "", 0},
      {"empty scheme", "://h/x", false, "", "", "", 0},
      {"bad scheme char", "ht_tp://h/", false, "", "", "", 0},
      {"port not a number", "http://h:8x/", false, "", "", "", 0},
      {"port zero", "http://h:0/", false, "", "", "", 0},
      {"port too big", "http://h:65536/", false, "", "", "", 0},
      {"line break", "http://h/a\r\nX-Evil: 1", false, "", "", "", 0},
      {"nul byte", std::string("http://h/a\0b", 12), false, "", "", "", 0},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    UrlParts parts;
    ASSERT_EQ(SplitUrl(c.url, &parts), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.target, c.target);
    EXPECT_EQ(parts.port, c.port);
  }
}

TEST(UrlSplitTest, LimitsAreInclusive) {
  UrlParts parts;
  const std::string path2047 = "/" + std::string(2046, 'a');
  EXPECT_TRUE(SplitUrl("http://h" + path2047, &parts));
  EXPECT_FALSE(SplitUrl("http://h" + path2047 + "b", &parts));
  EXPECT_FALSE(SplitUrl("http://h/p?" + std::string(2045, 'q'), &parts));  // 2048 with query

  EXPECT_TRUE(SplitUrl("http://" + std::string(255, 'h') + "/", &parts));
  EXPECT_FALSE(SplitUrl("http://" + std::string(256, 'h') + "/", &parts));

  EXPECT_TRUE(SplitUrl(std::string(31, 'a') + "://h/", &parts));
  EXPECT_FALSE(SplitUrl(std::string(32, 'a') + "://h/", &parts));
}

TEST(UrlSplitTest, FailedSplitLeavesPartsAlone) {
  UrlParts parts;
  ASSERT_TRUE(SplitUrl("http://kept/x", &parts));
  EXPECT_FALSE(SplitUrl("http://h:bad/", &parts));
  EXPECT_EQ(parts.host, "kept");
  EXPECT_EQ(parts.target, "/x");
}

TEST(UrlSplitTest, TargetRuleScansFromFirstSlash) {
  // The rule skips the first slash and the byte after it, whatever they are.
  EXPECT_EQ(RequestTarget("http://h/a/b?c=1"), "/a/b?c=1");
  EXPECT_EQ(RequestTarget("http://h"), "/");
  EXPECT_EQ(RequestTarget("no-slash"), "/");
  EXPECT_EQ(RequestTarget("x/"), "/");
}

TEST(UrlSplitTest, WebSchemes) {
  EXPECT_TRUE(IsWebScheme("http"));
  EXPECT_TRUE(IsWebScheme("HTTPS"));
  EXPECT_FALSE(IsWebScheme("file"));
  EXPECT_FALSE(IsWebScheme("ftp"));
  EXPECT_FALSE(IsWebScheme(""));
}

}  // namespace
}  // namespace qz
