// IsUtf8.
#include "frontend/settings_text.h"

#include "text/unicode_units.h"

namespace qz {

bool IsUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t left = bytes.size();
  while (left > 0) {
    char32_t cp = 0;
    const size_t taken = DecodeUtf8Char(p, left, &cp);
    // U+FFFD stands for a fault unless the text holds it as such.
    if (cp == kReplacementChar && (taken != 3 || p[0] != 0xEF || p[1] != 0xBF || p[2] != 0xBD))
      return false;
    p += taken;
    left -= taken;
  }
  return true;
}

}  // namespace qz
