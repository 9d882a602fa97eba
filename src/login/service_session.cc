// The session of today's service, from a cookie file or a login.
#include "login/service_session.h"

#include <ctime>
#include <vector>

#include "login/cookie_file.h"
#include "web/cookie_jar.h"
#include "web/g_tk.h"
#include "web/web_session.h"

namespace qz {
namespace {

const char kServiceDomain[] = "qzone.qq.com";

bool HasCookie(const std::vector<StoredCookie>& cookies, const char* name, const char* other) {
  for (const StoredCookie& cookie : cookies)
    if (cookie.name == name || cookie.name == other) return true;
  return false;
}

// The session needs a uin and a key. True when one of them is only among
// the expired cookies: then their age, not their absence, is the fault.
bool SessionExpired(const std::vector<StoredCookie>& fresh,
                    const std::vector<StoredCookie>& expired) {
  const bool uinExpired = !HasCookie(fresh, "uin", "p_uin") && HasCookie(expired, "uin", "p_uin");
  const bool keyExpired =
      !HasCookie(fresh, "p_skey", "skey") && HasCookie(expired, "p_skey", "skey");
  return uinExpired || keyExpired;
}

std::string FirstCookie(WebSession& session, const char* name, const char* fallback) {
  std::string value = CookieValue(session, name, kServiceDomain);
  return value.empty() ? CookieValue(session, fallback, kServiceDomain) : value;
}

}  // namespace

std::string UinNumber(const std::string& uinCookie) {
  size_t begin = 0;
  if (begin < uinCookie.size() && (uinCookie[0] == 'o' || uinCookie[0] == 'O')) ++begin;
  while (begin + 1 < uinCookie.size() && uinCookie[begin] == '0') ++begin;
  std::string number = uinCookie.substr(begin);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
  return number;
}

bool SessionFromCookies(WebSession& session, std::string* err) {
  const std::string uin = UinNumber(FirstCookie(session, "uin", "p_uin"));
  const std::string key = FirstCookie(session, "p_skey", "skey");
  if (uin.empty() || key.empty()) {
    *err = uin.empty() ? "the cookies hold no uin" : "the cookies hold no p_skey or skey";
    return false;
  }
  session.setServiceSession({uin, GTkText(key)});
  return true;
}

bool LoginWithCookieText(WebSession& session, const std::string& text, std::string* err) {
  // An expired cookie is one the browser no longer sends either.
  std::vector<StoredCookie> expired;
  const std::vector<StoredCookie> cookies = ServiceCookies(
      UnexpiredCookies(ParseCookieFile(text), static_cast<long long>(std::time(nullptr)), &expired));
  if (SessionExpired(cookies, ServiceCookies(expired))) {
    *err =
        "the session's cookies in the file have expired: log in to qzone.qq.com in the browser, "
        "then export its cookies again";
    return false;
  }
  if (cookies.empty()) {
    *err = "no cookies of qq.com in the file";
    return false;
  }
  ClearCookies(session);
  for (const StoredCookie& cookie : cookies) AddCookie(session, cookie);
  return SessionFromCookies(session, err);
}

}  // namespace qz
