// UTF-8 decoding with maximal-subpart replacement; UTF-8 / UTF-16 encoding.
#include "text/unicode_units.h"

namespace qz {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Allowed range of the second byte after lead byte c (Unicode table 3-7).
void SecondByteRange(unsigned char c, unsigned char* lo, unsigned char* hi) {
  *lo = 0x80;
  *hi = 0xBF;
  if (c == 0xE0) *lo = 0xA0;
  if (c == 0xED) *hi = 0x9F;
  if (c == 0xF0) *lo = 0x90;
  if (c == 0xF4) *hi = 0x8F;
}

}  // namespace

size_t DecodeUtf8Char(const unsigned char* p, size_t n, char32_t* cp) {
  const unsigned char c = p[0];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t need;
  char32_t value;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
    value = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    value = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    value = c & 0x07;
  } else {
    *cp = kReplacementChar;
    return 1;
  }
  unsigned char lo, hi;
  SecondByteRange(c, &lo, &hi);
  size_t used = 1;
  for (size_t k = 0; k < need; ++k, ++used) {
    if (used >= n) break;
    const unsigned char b = p[used];
    const bool ok = k == 0 ? (b >= lo && b <= hi) : IsContinuation(b);
    if (!ok) break;
    value = (value << 6) | (b & 0x3F);
  }
  if (used != need + 1) {
    *cp = kReplacementChar;
    return used;
  }
  *cp = value;
  return used;
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf16(char32_t cp, std::u16string* out) {
  if (cp < 0x10000) {
    out->push_back(static_cast<char16_t>(cp));
    return;
  }
  cp -= 0x10000;
  out->push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
  out->push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
}

}  // namespace qz
