// The login digest of the service: three MD5 rounds over the password, one
// over the hexadecimal result joined with the upper-cased code.
#include "sim/login_digest.h"

#include <cstdint>

#include "sim/md5.h"

namespace qz::sim {
namespace {

// Decodes one UTF-8 sequence at text[*i], advancing *i; U+FFFD when invalid.
uint32_t NextCodePoint(std::string_view text, size_t* i) {
  const auto lead = static_cast<uint8_t>(text[(*i)++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead > 0xF4) return 0xFFFD;
  uint32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (*i >= text.size() || (static_cast<uint8_t>(text[*i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (static_cast<uint8_t>(text[(*i)++]) & 0x3F);
  }
  return cp;
}

}  // namespace

std::string LowBytesOfUtf16(std::string_view utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodePoint(utf8, &i);
    if (cp < 0x10000) {
      bytes += static_cast<char>(cp & 0xFF);
    } else {
      const uint32_t v = cp - 0x10000;
      bytes += static_cast<char>((0xD800 + (v >> 10)) & 0xFF);
      bytes += static_cast<char>((0xDC00 + (v & 0x3FF)) & 0xFF);
    }
  }
  return bytes;
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string ExpectedLoginDigest(std::string_view passwordUtf8, std::string_view code) {
  auto round = Md5(LowBytesOfUtf16(passwordUtf8));
  for (int i = 0; i < 2; ++i) {
    round = Md5(std::string_view(reinterpret_cast<const char*>(round.data()), round.size()));
  }
  const std::string d1 = HexUpper(round);
  return HexUpper(Md5(LowBytesOfUtf16(d1 + AsciiUpper(code))));
}

}  // namespace qz::sim
