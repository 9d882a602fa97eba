// The login addresses and the reading of the login answer.
#include "login/login_request.h"

#include <gtest/gtest.h>

#include "text/code_page.h"
#include "web/endpoints.h"

namespace qz {
namespace {

TEST(LoginRequest, AddressesOnThePublicHosts) {
  const ServiceHosts hosts;
  EXPECT_EQ(CaptchaImageUrl(hosts, "12345"),
            "http://captcha.qq.com/getimage?aid=15000101&uin=12345");
  EXPECT_EQ(LoginUrl(hosts, "12345", "0123456789ABCDEF0123456789ABCDEF", "aBc9"),
            "http://ptlogin2.qq.com/login?u=12345&p=0123456789ABCDEF0123456789ABCDEF"
            "&verifycode=aBc9&=on&aid=15000101"
            "&u1=http%3A%2F%2Fimgcache.qq.com%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone"
            "&ptredirect=1&h=1&from_ui=1&dumy=&fp=loginerroralert");
  EXPECT_EQ(LoginReferer(hosts), "http://qzone.qq.com/");
}

TEST(LoginRequest, TextsAreJoinedUnencoded) {
  const ServiceHosts hosts("127.0.0.1:8080");
  EXPECT_EQ(CaptchaImageUrl(hosts, " 1 2"), "http://127.0.0.1:8080/getimage?aid=15000101&uin= 1 2");
  EXPECT_EQ(LoginUrl(hosts, "1&2", "", "a b"),
            "http://127.0.0.1:8080/login?u=1&2&p=&verifycode=a b&=on&aid=15000101"
            "&u1=http%3A%2F%2F127.0.0.1:8080%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone"
            "&ptredirect=1&h=1&from_ui=1&dumy=&fp=loginerroralert");
  EXPECT_EQ(LoginReferer(hosts), "http://127.0.0.1:8080/");
}

TEST(FindLocalText, StepsOverDoubleByteCharacters) {
  // GBK: "码" B0 AB... the needle "\xB0\xA1" must not match across the
  // boundary of two characters "\xC1\xB0" "\xA1\xA2".
  struct Case {
    std::string text, needle;
    size_t at;
  } cases[] = {
      {"abc", "bc", 1},
      {"abc", "", std::string::npos},
      {"ab", "abc", std::string::npos},
      {"\xC1\xB0\xA1\xA2", "\xB0\xA1", std::string::npos},
      {"\xC1\xB0\xB0\xA1", "\xB0\xA1", 2},
      {"x\xC1\xB0"
       "ab",
       "ab", 3},
      {"\xC1"
       "ab",
       "ab", std::string::npos},  // "a" is the trail byte of 0xC1
  };
  for (const Case& c : cases) EXPECT_EQ(FindLocalText(c.text, c.needle), c.at) << c.text;
}

TEST(LoginSucceeded, LooksForTheSuccessTextAnywhere) {
  struct Case {
    const char* utf8;
    bool ok;
  } cases[] = {
      {"ptuiCB('0','0','http://x','1','登录成功！', 'me');", true},
      {"登录成功", true},
      {"ptuiCB('4','0','','0','您输入的验证码不正确，请重新输入。', '');", false},
      {"登录失败", false},
      {"", false},
      {"\xFF\xFE登录成功", true},  // invalid UTF-8 before it does not hide it
  };
  for (const Case& c : cases) EXPECT_EQ(LoginSucceeded(c.utf8), c.ok) << c.utf8;
}

TEST(LoginAnswerMessage, TheFifthQuotedField) {
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"ptuiCB('4','0','','0','您输入的验证码不正确，请重新输入。', '');",
       "您输入的验证码不正确，请重新输入。"},
      {"ptuiCB('0','0','http://x/y?a=1','0','登录成功！', '10001');", "登录成功！"},
      {"ptuiCB('3','0','','0',", ""},  // cut short
      {"<html>busy</html>", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LoginAnswerMessage(c.body), c.message) << c.body;
}

}  // namespace
}  // namespace qz
