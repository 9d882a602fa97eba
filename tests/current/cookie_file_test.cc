// Both cookie file forms, the lines that must and must not count, and the
// cookies kept for the service, each under its domain.
#include <gtest/gtest.h>

#include "login/cookie_file.h"
#include "login/service_session.h"
#include "web/web_session.h"

namespace qz {
namespace {

std::string Names(const std::vector<StoredCookie>& cookies) {
  std::string out;
  for (const StoredCookie& c : cookies) out += c.domain + "|" + c.name + "=" + c.value + " ";
  return out;
}

TEST(CookieFile, NetscapeLinesWithHttpOnlyAndComments) {
  const std::string text =
      "# Netscape HTTP Cookie File\n"
      "\n"
      ".qq.com\tTRUE\t/\tFALSE\t0\tuin\to0277892183\n"
      "#HttpOnly_.qzone.qq.com\tTRUE\t/\tFALSE\t1893456000\tp_skey\tabc*def\r\n"
      "# .qq.com\tTRUE\t/\tFALSE\t0\tcommented\tout\n"
      ".qq.com\tTRUE\t/\tFALSE\t0\tbroken\n"
      "user.qzone.qq.com\tFALSE\t/\tTRUE\t0\tempty\t\n";
  EXPECT_EQ(Names(ParseCookieFile(text)),
            "qq.com|uin=o0277892183 qzone.qq.com|p_skey=abc*def user.qzone.qq.com|empty= ");
}

// The expiry field of a line at a fixed now: past (also a fraction of a
// second, as some exports write it) is expired; 0, the future, the header
// form and a field that is no number are not.
TEST(CookieFile, ExpiredCookiesAreSetApart) {
  const long long now = 1700000000;
  struct Case {
    const char* expiry;
    bool kept;
  } cases[] = {{"0", true},           {"1699999999", false}, {"1700000000", false},
               {"1700000001", true},  {"1600000000.5", false}, {"1800000000.25", true},
               {"-1", true},          {"soon", true},        {"99999999999999999999", true}};
  for (const Case& c : cases) {
    std::vector<StoredCookie> expired;
    const std::string line = std::string(".qq.com\tTRUE\t/\tFALSE\t") + c.expiry + "\tuin\to01\n";
    const std::vector<StoredCookie> kept = UnexpiredCookies(ParseCookieFile(line), now, &expired);
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u) << c.expiry;
    EXPECT_EQ(expired.size(), c.kept ? 0u : 1u) << c.expiry;
  }
  std::vector<StoredCookie> expired;
  EXPECT_EQ(UnexpiredCookies(ParseCookieFile("uin=o01; p_skey=k"), now, &expired).size(), 2u);
  EXPECT_TRUE(expired.empty());
}

TEST(CookieFile, HeaderStringSplitsOnFirstEquals) {
  EXPECT_EQ(Names(ParseCookieFile("uin=o0123; p_skey=a=b==; ; junk; skey=@x \n")),
            "|uin=o0123 |p_skey=a=b== |skey=@x ");
  EXPECT_EQ(Names(ParseCookieFile("Cookie: a=1;b=2")), "|a=1 |b=2 ");
  EXPECT_TRUE(ParseCookieFile("").empty());
}

// Each cookie stays under its own domain, so that the store sends each site
// its own: a decoy p_skey of another qq.com site is kept apart from the
// right one, the header form goes under qq.com, other sites are left out.
TEST(CookieFile, ServiceCookiesKeepTheirDomains) {
  std::vector<StoredCookie> cookies = {{"qun.qq.com", "p_skey", "decoy"},
                                       {"qzone.qq.com", "p_skey", "right"},
                                       {"qq.com", "skey", "first"},
                                       {"example.org", "sid", "other site"},
                                       {"qq.com.example.org", "uin", "lookalike"},
                                       {"", "uin", "o01"},
                                       {"qq.com", "skey", "last"}};
  EXPECT_EQ(Names(ServiceCookies(cookies)),
            "qun.qq.com|p_skey=decoy qzone.qq.com|p_skey=right qq.com|skey=last qq.com|uin=o01 ");
}

// A file of 100 000 cookies (a hostile or broken export) is read in one
// pass and fills the store with a bounded number of them: the session's own
// cookies, read last, are among those kept, and the login works. The run
// finishing at all is the check (the store's filling used to grow with the
// square of the count).
TEST(CookieFile, HundredThousandCookiesStayBounded) {
  constexpr int kCount = 100000;
  std::string text = "# Netscape HTTP Cookie File\n";
  for (int i = 0; i < kCount - 2; ++i)
    text += ".qq.com\tTRUE\t/\tFALSE\t0\tc" + std::to_string(i) + "\tv\n";
  text += ".qzone.qq.com\tTRUE\t/\tFALSE\t0\tuin\to0277892183\n";
  text += ".qzone.qq.com\tTRUE\t/\tFALSE\t0\tp_skey\tkey\n";
  const std::vector<StoredCookie> parsed = ParseCookieFile(text);
  ASSERT_EQ(parsed.size(), static_cast<size_t>(kCount));
  const std::vector<StoredCookie> kept = ServiceCookies(parsed);
  ASSERT_EQ(kept.size(), kMaxServiceCookies);
  EXPECT_EQ(kept.front().name, "c0");  // the first others read, in order
  EXPECT_EQ(kept[kMaxServiceCookies - 3].name, "c" + std::to_string(kMaxServiceCookies - 3));
  EXPECT_EQ(Names({kept.end() - 2, kept.end()}),
            "qzone.qq.com|uin=o0277892183 qzone.qq.com|p_skey=key ");

  WebSession session;
  std::string err;
  ASSERT_TRUE(LoginWithCookieText(session, text, &err)) << err;
  EXPECT_EQ(session.serviceSession().uin, "277892183");
}

}  // namespace
}  // namespace qz
