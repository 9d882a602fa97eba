// The logged-in session of today's service: who the viewer is and the
// token every request carries.
//
// The cookies themselves live in the shared cookie store, so every request
// on every thread sends them; this holds what queries need besides.
#pragma once

#include <string>

namespace qz {

struct ServiceSession {
  std::string uin;  // the viewer's QQ number, digits only
  std::string gTk;  // decimal g_tk of p_skey (skey without one)
};

/// The session in force; empty fields when nobody is logged in.
ServiceSession CurrentSession();
void SetSession(const ServiceSession& session);

/// "o0277892183" to "277892183": the "o" and leading zeros dropped.
std::string UinNumber(const std::string& uinCookie);

/// Reads uin (p_uin without it) and p_skey (skey without it) from the cookie
/// store into the session. False with *err when either is missing.
bool SessionFromCookies(std::string* err);

/// Puts the cookies of a cookies.txt or Cookie-header text into the store
/// under the service's domain, then SessionFromCookies.
bool LoginWithCookieText(const std::string& text, std::string* err);

}  // namespace qz
