// Splitting an absolute URL into scheme, host, port and request target.
#include "web/url_split.h"

#include "web/header_list.h"

#include <cctype>

namespace qz {
namespace {

bool IsSchemeChar(char c, bool first) {
  if (std::isalpha(static_cast<unsigned char>(c))) return true;
  return !first &&
         (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
}

bool HasControlByte(std::string_view url) {
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

uint16_t DefaultPort(std::string_view scheme) {
  if (SameNameNoCase(scheme, "http")) return 80;
  if (SameNameNoCase(scheme, "https")) return 443;
  return 0;
}

// Parses "1".."65535"; false for anything else.
bool ParsePort(std::string_view text, uint16_t* port) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

bool IsWebScheme(std::string_view scheme) {
  return SameNameNoCase(scheme, "http") || SameNameNoCase(scheme, "https");
}

std::string RequestTarget(std::string_view url) {
  std::size_t slash = url.find('/');
  if (slash == std::string_view::npos || slash + 2 > url.size()) return "/";
  std::size_t start = url.find('/', slash + 2);
  if (start == std::string_view::npos) return "/";
  return std::string(url.substr(start));
}

bool SplitUrl(std::string_view url, UrlParts* parts) {
  if (HasControlByte(url)) return false;
  std::size_t colon = url.find("://");
  if (colon == 0 || colon == std::string_view::npos || colon > kMaxSchemeBytes) return false;
  std::string_view scheme = url.substr(0, colon);
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (!IsSchemeChar(scheme[i], i == 0)) return false;
  }
  std::string_view rest = url.substr(colon + 3);
  std::size_t authorityEnd = rest.find_first_of("/?#");
  if (authorityEnd == std::string_view::npos) authorityEnd = rest.size();
  std::string_view authority = rest.substr(0, authorityEnd);
  if (rest.size() - authorityEnd > kMaxPathBytes) return false;

  std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority;
  uint16_t port = DefaultPort(scheme);
  bool explicitPort = false;
  std::size_t bracket = authority.rfind(']');
  std::size_t portColon = authority.rfind(':');
  if (portColon != std::string_view::npos &&
      (bracket == std::string_view::npos || portColon > bracket)) {
    host = authority.substr(0, portColon);
    std::string_view portText = authority.substr(portColon + 1);
    if (!portText.empty()) {
      if (!ParsePort(portText, &port)) return false;
      explicitPort = true;
    }
  }
  if (host.size() > kMaxHostBytes) return false;

  parts->scheme = std::string(scheme);
  parts->host = std::string(host);
  parts->target = RequestTarget(url);
  parts->port = port;
  parts->explicitPort = explicitPort;
  return true;
}

}  // namespace qz
