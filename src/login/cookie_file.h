// Browser cookies brought in from a file: a Netscape cookies.txt or one
// Cookie header string.
#pragma once

#include <string>
#include <vector>

#include "web/cookie_jar.h"

namespace qz {

/// The cookies of a file's text. Netscape lines (7 TAB-separated fields,
/// "#HttpOnly_" kept, other "#" lines and blank lines skipped) when any line
/// has that form; otherwise "a=b; c=d" pairs (split on ";" then on the first
/// "="), with an empty domain. Malformed pieces are skipped.
std::vector<StoredCookie> ParseCookieFile(const std::string& text);

/// The cookies still valid at now (seconds since 1970): those without an
/// expiry (0) and those that expire after now, in the order given. The
/// others go to *expired.
std::vector<StoredCookie> UnexpiredCookies(const std::vector<StoredCookie>& cookies,
                                           long long now, std::vector<StoredCookie>* expired);

/// The most cookies ServiceCookies keeps. A browser keeps some 180 of one
/// site, and the store sends at most 150 in one request.
constexpr size_t kMaxServiceCookies = 1000;

/// The cookies to keep for the service, each under its own domain: those of
/// qq.com and its subdomains, a cookie without a domain (the header form)
/// under qq.com; cookies of other sites are left out. Of one name in one
/// domain the last read stays. Of more than kMaxServiceCookies, those that
/// make the session (uin, p_uin, p_skey, skey) and the first others read, in
/// the order read.
std::vector<StoredCookie> ServiceCookies(const std::vector<StoredCookie>& cookies);

}  // namespace qz
