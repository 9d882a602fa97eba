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

/// One value per name, preferring a cookie whose domain ends in
/// "qzone.qq.com", otherwise the last one read.
std::vector<StoredCookie> PreferServiceCookies(const std::vector<StoredCookie>& cookies);

}  // namespace qz
