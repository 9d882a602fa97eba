// Splitting an absolute URL into the parts a request needs.
//
// The limits follow the buffers of the client: scheme 31 bytes, host 255
// bytes, path with query 2047 bytes. The request target is taken from the
// raw URL, so nothing in it is re-encoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

/// The parts of one URL.
struct UrlParts {
  std::string scheme;  // as written, e.g. "http"
  std::string host;    // bare host name, without user info or port
  std::string target;  // request target sent in the request line
  uint16_t port = 0;   // explicit port, or the scheme's default (0 when unknown)
  bool explicitPort = false;
};

constexpr std::size_t kMaxSchemeBytes = 31;
constexpr std::size_t kMaxHostBytes = 255;
constexpr std::size_t kMaxPathBytes = 2047;

/// Splits url into *parts. False (parts untouched) when the url is not of
/// the form scheme://authority[path], a part is over its limit, the port is
/// not a number in 1..65535, or the url holds a control byte (which could
/// break the request line).
bool SplitUrl(std::string_view url, UrlParts* parts);

/// The request target of url: scan to the first "/", skip it and the byte
/// after it; the target runs from the next "/" to the end of the url, or is
/// "/" when there is none.
std::string RequestTarget(std::string_view url);

/// True for "http" and "https" (any case), the only schemes fetched.
bool IsWebScheme(std::string_view scheme);

}  // namespace qz
