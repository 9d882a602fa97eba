// The process-wide cookie store of every WebClient, read and written
// directly: for imported browser cookies and for the tokens a login leaves.
#pragma once

#include <string>
#include <vector>

namespace qz {

struct StoredCookie {
  std::string domain;  // without a leading dot
  std::string name;
  std::string value;
};

/// Adds (or replaces) a session cookie for domain and its subdomains, path
/// "/". False when the store refuses it or a field holds a TAB or line break.
bool AddCookie(const StoredCookie& cookie);
/// Every cookie in the store.
std::vector<StoredCookie> StoredCookies();
/// The value of the cookie called name; among several, the one whose domain
/// ends with preferredDomain, else the last one. Empty when none.
std::string CookieValue(const std::string& name, const std::string& preferredDomain);
/// Empties the store (a new login, and tests).
void ClearCookies();

}  // namespace qz
