// Parsing of cookies.txt and Cookie header strings.
#include "login/cookie_file.h"

#include <map>
#include <utility>

#include "web/service_address.h"

namespace qz {
namespace {

std::string Trim(const std::string& text) {
  const char* kBlank = " \t\r\n";
  const size_t begin = text.find_first_not_of(kBlank);
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlank) - begin + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  for (size_t at; (at = text.find(separator, begin)) != std::string::npos; begin = at + 1) {
    parts.push_back(text.substr(begin, at - begin));
  }
  parts.push_back(text.substr(begin));
  return parts;
}

std::vector<StoredCookie> HeaderPairs(const std::string& text) {
  std::string header = Trim(text);
  const std::string prefix = "Cookie:";
  if (header.compare(0, prefix.size(), prefix) == 0) header.erase(0, prefix.size());
  std::vector<StoredCookie> cookies;
  for (const std::string& piece : Split(header, ';')) {
    const size_t eq = piece.find('=');
    if (eq == std::string::npos) continue;
    std::string name = Trim(piece.substr(0, eq));
    if (!name.empty()) cookies.push_back({"", name, Trim(piece.substr(eq + 1))});
  }
  return cookies;
}

}  // namespace

std::vector<StoredCookie> ParseCookieFile(const std::string& text) {
  std::vector<StoredCookie> cookies;
  for (const std::string& line : Split(text, '\n')) {
    StoredCookie cookie;
    if (ParseNetscapeCookieLine(line, &cookie)) cookies.push_back(std::move(cookie));
  }
  return cookies.empty() ? HeaderPairs(text) : cookies;
}

std::vector<StoredCookie> UnexpiredCookies(const std::vector<StoredCookie>& cookies,
                                           long long now, std::vector<StoredCookie>* expired) {
  std::vector<StoredCookie> fresh;
  for (const StoredCookie& cookie : cookies) {
    if (cookie.expires == 0 || cookie.expires > now) {
      fresh.push_back(cookie);
    } else {
      expired->push_back(cookie);
    }
  }
  return fresh;
}

std::vector<StoredCookie> ServiceCookies(const std::vector<StoredCookie>& cookies) {
  std::map<std::pair<std::string, std::string>, size_t> seen;  // (domain, name) to index
  std::vector<StoredCookie> out;
  for (StoredCookie cookie : cookies) {
    if (cookie.domain.empty()) cookie.domain = "qq.com";
    if (!IsServiceHost(cookie.domain)) continue;
    auto [at, added] = seen.emplace(std::make_pair(cookie.domain, cookie.name), out.size());
    if (added) {
      out.push_back(std::move(cookie));
    } else {
      out[at->second] = std::move(cookie);
    }
  }
  if (out.size() <= kMaxServiceCookies) return out;
  // The store compares each cookie added with every one it holds of the
  // site, so it is filled with a bounded number: the session's own first.
  auto identity = [](const StoredCookie& c) {
    return c.name == "uin" || c.name == "p_uin" || c.name == "p_skey" || c.name == "skey";
  };
  size_t others = kMaxServiceCookies;
  for (const StoredCookie& cookie : out) {
    if (identity(cookie) && others > 0) --others;
  }
  std::vector<StoredCookie> kept;
  kept.reserve(kMaxServiceCookies);
  for (StoredCookie& cookie : out) {
    if (kept.size() == kMaxServiceCookies) break;
    if (identity(cookie)) {
      kept.push_back(std::move(cookie));
    } else if (others > 0) {
      --others;
      kept.push_back(std::move(cookie));
    }
  }
  return kept;
}

}  // namespace qz
