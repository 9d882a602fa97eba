// A session's cookie store through libcurl's cookie list interface on a
// handle of the session.
#include "web/cookie_jar.h"

#include <curl/curl.h>

#include <string>

#include "web/curl_runtime.h"

namespace qz {
namespace {

bool HasControl(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Runs one cookie-list command ("FLUSH", "ALL" or a cookie line).
bool CookieCommand(WebSession& session, const std::string& command) {
  CURL* easy = AcquireEasy(session);
  if (easy == nullptr) return false;
  bool ok = curl_easy_setopt(easy, CURLOPT_COOKIELIST, command.c_str()) == CURLE_OK;
  ReleaseEasy(session, easy);
  return ok;
}

// The expiry field: seconds since 1970 (some exports add a fraction, which
// is dropped), or 0 for none. A field that is no such number, or too long to
// be a time, reads as 0: taken as not expired rather than dropping a cookie.
long long ExpirySeconds(const std::string& field) {
  const std::string whole = field.substr(0, field.find('.'));
  if (whole.empty() || whole.size() > 18 ||
      whole.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoll(whole);
}

}  // namespace

bool ParseNetscapeCookieLine(std::string line, StoredCookie* cookie) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string httpOnly = "#HttpOnly_";
  if (line.compare(0, httpOnly.size(), httpOnly) == 0) {
    line.erase(0, httpOnly.size());
  } else if (line.empty() || line[0] == '#') {
    return false;
  }
  std::vector<std::string> fields;
  size_t begin = 0;
  for (size_t tab; (tab = line.find('\t', begin)) != std::string::npos; begin = tab + 1) {
    fields.push_back(line.substr(begin, tab - begin));
  }
  fields.push_back(line.substr(begin));
  if (fields.size() != 7 || fields[5].empty()) return false;
  std::string domain = fields[0];
  if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
  *cookie = {domain, fields[5], fields[6], ExpirySeconds(fields[4])};
  return true;
}

bool DomainEndsWith(const std::string& domain, const std::string& suffix) {
  return domain.size() >= suffix.size() &&
         domain.compare(domain.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool AddCookie(WebSession& session, const StoredCookie& cookie) {
  if (cookie.name.empty() || HasControl(cookie.domain) || HasControl(cookie.name) ||
      HasControl(cookie.value))
    return false;
  // Netscape form: domain, subdomains too, path, not secure only, session.
  return CookieCommand(
      session, "." + cookie.domain + "\tTRUE\t/\tFALSE\t0\t" + cookie.name + "\t" + cookie.value);
}

std::vector<StoredCookie> StoredCookies(WebSession& session) {
  std::vector<StoredCookie> cookies;
  CURL* easy = AcquireEasy(session);
  if (easy == nullptr) return cookies;
  curl_slist* list = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
    for (curl_slist* item = list; item != nullptr; item = item->next) {
      StoredCookie cookie;
      if (ParseNetscapeCookieLine(item->data, &cookie)) cookies.push_back(std::move(cookie));
    }
  }
  curl_slist_free_all(list);
  ReleaseEasy(session, easy);
  return cookies;
}

std::string CookieValue(WebSession& session, const std::string& name,
                        const std::string& preferredDomain) {
  std::string value;
  for (const StoredCookie& cookie : StoredCookies(session)) {
    if (cookie.name != name) continue;
    if (!preferredDomain.empty() && DomainEndsWith(cookie.domain, preferredDomain))
      return cookie.value;
    value = cookie.value;
  }
  return value;
}

void ClearCookies(WebSession& session) { CookieCommand(session, "ALL"); }

std::vector<std::string> CookieLines(WebSession& session, const std::string& name) {
  std::vector<std::string> lines;
  CURL* easy = AcquireEasy(session);
  if (easy == nullptr) return lines;
  curl_slist* list = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
    for (curl_slist* item = list; item != nullptr; item = item->next) {
      StoredCookie cookie;
      if (ParseNetscapeCookieLine(item->data, &cookie) && cookie.name == name)
        lines.push_back(item->data);
    }
  }
  curl_slist_free_all(list);
  ReleaseEasy(session, easy);
  return lines;
}

void RemoveCookies(WebSession& session, const std::string& name) {
  // The same cookie (domain, flags, path, name) again, expired long ago:
  // the store replaces the old one and then drops it.
  for (const std::string& line : CookieLines(session, name)) {
    std::vector<size_t> tabs;
    for (size_t at = line.find('\t'); at != std::string::npos; at = line.find('\t', at + 1))
      tabs.push_back(at);
    if (tabs.size() != 6) continue;
    CookieCommand(session, line.substr(0, tabs[3] + 1) + "1" + line.substr(tabs[4]));
  }
}

void RestoreCookieLines(WebSession& session, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) CookieCommand(session, line);
}

}  // namespace qz
