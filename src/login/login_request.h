// The two requests of a login attempt and the reading of its answer.
#pragma once

#include <string>

#include "web/endpoints.h"

namespace qz {

/// "http://" + the captcha host + "/getimage?aid=15000101&uin=" + number.
std::string CaptchaImageUrl(const ServiceHosts& hosts, const std::string& number);

/// The login address: the login host, "/login?u=" number "&p=" p
/// "&verifycode=" code and the fixed tail with the encoded login-success
/// page on the static host. Texts are joined as they are, unencoded.
std::string LoginUrl(const ServiceHosts& hosts, const std::string& number, const std::string& p,
                     const std::string& code);

/// The Referer of the login request: "http://" + main site host + "/".
std::string LoginReferer(const ServiceHosts& hosts);

/// Position of needle in text, searched from the first byte stepping over
/// double-byte characters whole; npos when absent (or needle is empty).
size_t FindLocalText(const std::string& text, const std::string& needle);

/// True when the UTF-8 answer body, as GBK text, holds "登录成功".
bool LoginSucceeded(const std::string& body);
/// The service's own message in a login answer (the fifth quoted field of
/// "ptuiCB(...)", UTF-8 as sent); empty when the answer has none.
std::string LoginAnswerMessage(const std::string& body);

}  // namespace qz
