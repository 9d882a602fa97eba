// g_tk and hash33 against the check values published for the service, and
// the uin cookie's number.
#include <gtest/gtest.h>

#include "login/service_session.h"
#include "web/g_tk.h"

namespace qz {
namespace {

TEST(Tokens, MatchPublishedCheckValues) {
  EXPECT_EQ(GTk(""), 5381u);
  EXPECT_EQ(GTk("test"), 2090756197u);
  EXPECT_EQ(GTk("abc123"), 1900538817u);
  EXPECT_EQ(Hash33("test"), 4282592u);
  EXPECT_EQ(GTkText("abc123"), "1900538817");
}

TEST(Tokens, LongKeysWrapAndStayWithin31Bits) {
  const std::string key(200, 'z');
  EXPECT_LE(GTk(key), 0x7FFFFFFFu);
  EXPECT_NE(GTk(key), GTk(key + "z"));
}

TEST(Tokens, UinCookieToNumber) {
  EXPECT_EQ(UinNumber("o0277892183"), "277892183");
  EXPECT_EQ(UinNumber("277892183"), "277892183");
  EXPECT_EQ(UinNumber("o0"), "0");
  EXPECT_EQ(UinNumber("oabc"), "");
  EXPECT_EQ(UinNumber(""), "");
}

}  // namespace
}  // namespace qz
