// The session of today's service, from a cookie file or a login.
#include "login/service_session.h"

#include <mutex>

#include "login/cookie_file.h"
#include "web/cookie_jar.h"
#include "web/g_tk.h"
#include "web/service_address.h"

namespace qz {
namespace {

std::mutex g_mutex;
ServiceSession g_session;

const char kServiceDomain[] = "qzone.qq.com";

std::string FirstCookie(const char* name, const char* fallback) {
  std::string value = CookieValue(name, kServiceDomain);
  return value.empty() ? CookieValue(fallback, kServiceDomain) : value;
}

}  // namespace

ServiceSession CurrentSession() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_session;
}

void SetSession(const ServiceSession& session) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_session = session;
}

std::string UinNumber(const std::string& uinCookie) {
  size_t begin = 0;
  if (begin < uinCookie.size() && (uinCookie[0] == 'o' || uinCookie[0] == 'O')) ++begin;
  while (begin + 1 < uinCookie.size() && uinCookie[begin] == '0') ++begin;
  std::string number = uinCookie.substr(begin);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
  return number;
}

bool SessionFromCookies(std::string* err) {
  const std::string uin = UinNumber(FirstCookie("uin", "p_uin"));
  const std::string key = FirstCookie("p_skey", "skey");
  if (uin.empty() || key.empty()) {
    *err = uin.empty() ? "the cookies hold no uin" : "the cookies hold no p_skey or skey";
    return false;
  }
  SetSession({uin, GTkText(key)});
  return true;
}

bool LoginWithCookieText(const std::string& text, std::string* err) {
  std::vector<StoredCookie> cookies = PreferServiceCookies(ParseCookieFile(text));
  if (cookies.empty()) {
    *err = "no cookies in the file";
    return false;
  }
  ClearCookies();
  const std::string domain = ServiceCookieDomain();
  for (StoredCookie cookie : cookies) {
    cookie.domain = domain;
    AddCookie(cookie);
  }
  return SessionFromCookies(err);
}

}  // namespace qz
