// Tokens and cookies of today's service, the substitute's side.
#include "sim/current_tokens.h"

namespace qz::sim {

std::uint32_t TimesThirtyThree(const std::string& text, std::uint32_t seed) {
  std::uint64_t h = seed;
  for (unsigned char c : text) h = (h * 33 + c) & 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(h & 0x7FFFFFFFu);
}

std::string CookieOf(const std::string& header, const std::string& name) {
  const std::string key = name + "=";
  for (size_t at = header.find(key); at != std::string::npos; at = header.find(key, at + 1)) {
    if (at > 0 && header[at - 1] != ' ' && header[at - 1] != ';') continue;
    const size_t begin = at + key.size();
    return header.substr(begin, header.find(';', begin) - begin);
  }
  return {};
}

}  // namespace qz::sim
