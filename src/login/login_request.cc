// Addresses of the verification-image and login requests; the answer test.
#include "login/login_request.h"

#include "text/code_page.h"
#include "web/endpoints.h"

namespace qz {

std::string CaptchaImageUrl(const ServiceHosts& hosts, const std::string& number) {
  return "http://" + hosts.captchaHost() + "/getimage?aid=15000101&uin=" + number;
}

std::string LoginUrl(const ServiceHosts& hosts, const std::string& number, const std::string& p,
                     const std::string& code) {
  // The login-success page, "http://HOST/qzone/v5/loginsucc.html?para=izone",
  // with ":", "/", "?" and "=" percent-encoded around the host.
  std::string successPage =
      "http%3A%2F%2F" + hosts.staticHost() + "%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone";
  return "http://" + hosts.loginHost() + "/login?u=" + number + "&p=" + p + "&verifycode=" + code +
         "&=on&aid=15000101&u1=" + successPage +
         "&ptredirect=1&h=1&from_ui=1&dumy=&fp=loginerroralert";
}

std::string LoginReferer(const ServiceHosts& hosts) {
  return "http://" + hosts.mainSiteHost() + "/";
}

size_t FindLocalText(const std::string& text, const std::string& needle) {
  if (needle.empty()) return std::string::npos;
  for (size_t i = 0; i + needle.size() <= text.size();) {
    if (text.compare(i, needle.size(), needle) == 0) return i;
    i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  }
  return std::string::npos;
}

bool LoginSucceeded(const std::string& body) {
  static const std::string kSuccess = LocalText("登录成功");
  return FindLocalText(Utf8ToGbkText(body), kSuccess) != std::string::npos;
}

std::string LoginAnswerMessage(const std::string& body) {
  // ptuiCB('code','0','address','0','message', 'nick'): the fifth quoted field.
  size_t at = 0;
  for (int field = 0; field < 5; ++field) {
    const size_t open = body.find('\'', at);
    if (open == std::string::npos) return std::string();
    const size_t close = body.find('\'', open + 1);
    if (close == std::string::npos) return std::string();
    if (field == 4) return body.substr(open + 1, close - open - 1);
    at = close + 1;
  }
  return std::string();
}

}  // namespace qz
