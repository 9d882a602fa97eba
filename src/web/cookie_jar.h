// The cookie store of a web session's clients, read and written directly:
// for imported browser cookies and for the tokens a login leaves.
#pragma once

#include <string>
#include <vector>

namespace qz {

class WebSession;

struct StoredCookie {
  std::string domain;  // without a leading dot
  std::string name;
  std::string value;
  long long expires = 0;  // seconds since 1970 of a Netscape line; 0: a session cookie
};

/// One line of the Netscape cookie form (7 TAB-separated fields: domain,
/// subdomains, path, secure, expiry, name, value; a "#HttpOnly_" prefix
/// kept) into *cookie, the expiry as whole seconds (0 when the field is no
/// number). False for comments, blank lines and other shapes.
bool ParseNetscapeCookieLine(std::string line, StoredCookie* cookie);
/// True when domain ends in suffix ("user.qzone.qq.com", "qzone.qq.com").
bool DomainEndsWith(const std::string& domain, const std::string& suffix);

/// Adds (or replaces) a session cookie for domain and its subdomains, path
/// "/". False when the store refuses it or a field holds a TAB or line break.
bool AddCookie(WebSession& session, const StoredCookie& cookie);
/// Every cookie in the session's store.
std::vector<StoredCookie> StoredCookies(WebSession& session);
/// The value of the cookie called name; among several, the one whose domain
/// ends with preferredDomain, else the last one. Empty when none.
std::string CookieValue(WebSession& session, const std::string& name,
                        const std::string& preferredDomain);
/// Empties the store (a new login, and tests).
void ClearCookies(WebSession& session);

/// The cookies called name, each as the store's own Netscape line (domain,
/// subdomain flag, path, secure flag, expiry kept), for RestoreCookieLines.
std::vector<std::string> CookieLines(WebSession& session, const std::string& name);
/// Removes every cookie called name from the store.
void RemoveCookies(WebSession& session, const std::string& name);
/// Puts cookies back into the store exactly as CookieLines gave them.
void RestoreCookieLines(WebSession& session, const std::vector<std::string>& lines);

}  // namespace qz
