// The logged-in session of today's service, from a cookie file or a login:
// read from a web session's cookie store into its identity.
#pragma once

#include <string>

#include "web/service_session.h"

namespace qz {

class WebSession;

/// "o0277892183" to "277892183": the "o" and leading zeros dropped.
std::string UinNumber(const std::string& uinCookie);

/// Reads uin (p_uin without it) and p_skey (skey without it) from session's
/// cookie store into its identity. False with *err when either is missing.
bool SessionFromCookies(WebSession& session, std::string* err);

/// Puts the cookies of a cookies.txt or Cookie-header text into session's
/// store, each under its own domain (ServiceCookies), then SessionFromCookies.
/// Cookies whose expiry has passed are left out; when the session's uin or
/// key is had only among them, *err says the cookies have expired and how
/// to get new ones. No message holds a cookie's value.
bool LoginWithCookieText(WebSession& session, const std::string& text, std::string* err);

}  // namespace qz
