// The cookie store through libcurl's cookie list interface on a handle of
// the shared state.
#include "web/cookie_jar.h"

#include <curl/curl.h>

#include "web/curl_runtime.h"

namespace qz {
namespace {

bool HasControl(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs one cookie-list command ("FLUSH", "ALL" or a cookie line).
bool CookieCommand(const std::string& command) {
  CURL* easy = AcquireEasy();
  if (easy == nullptr) return false;
  bool ok = curl_easy_setopt(easy, CURLOPT_COOKIELIST, command.c_str()) == CURLE_OK;
  ReleaseEasy(easy);
  return ok;
}

// One line of the store's Netscape form into a cookie.
bool ParseStoreLine(const char* line, StoredCookie* cookie) {
  std::string text = line;
  std::vector<std::string> fields;
  size_t begin = 0;
  for (size_t tab; (tab = text.find('\t', begin)) != std::string::npos; begin = tab + 1) {
    fields.push_back(text.substr(begin, tab - begin));
  }
  fields.push_back(text.substr(begin));
  if (fields.size() < 7) return false;
  std::string domain = fields[0];
  const std::string httpOnly = "#HttpOnly_";
  if (domain.compare(0, httpOnly.size(), httpOnly) == 0) domain.erase(0, httpOnly.size());
  if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
  *cookie = {domain, fields[5], fields[6]};
  return true;
}

}  // namespace

bool AddCookie(const StoredCookie& cookie) {
  if (cookie.name.empty() || HasControl(cookie.domain) || HasControl(cookie.name) ||
      HasControl(cookie.value))
    return false;
  // Netscape form: domain, subdomains too, path, not secure only, session.
  return CookieCommand("." + cookie.domain + "\tTRUE\t/\tFALSE\t0\t" + cookie.name + "\t" +
                       cookie.value);
}

std::vector<StoredCookie> StoredCookies() {
  std::vector<StoredCookie> cookies;
  CURL* easy = AcquireEasy();
  if (easy == nullptr) return cookies;
  curl_slist* list = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
    for (curl_slist* item = list; item != nullptr; item = item->next) {
      StoredCookie cookie;
      if (ParseStoreLine(item->data, &cookie)) cookies.push_back(std::move(cookie));
    }
  }
  curl_slist_free_all(list);
  ReleaseEasy(easy);
  return cookies;
}

std::string CookieValue(const std::string& name, const std::string& preferredDomain) {
  std::string value;
  for (const StoredCookie& cookie : StoredCookies()) {
    if (cookie.name != name) continue;
    if (!preferredDomain.empty() && EndsWith(cookie.domain, preferredDomain)) return cookie.value;
    value = cookie.value;
  }
  return value;
}

void ClearCookies() { CookieCommand("ALL"); }

}  // namespace qz
