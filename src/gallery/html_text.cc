// HtmlText, UrlSegment and the times a page shows.
#include "gallery/html_text.h"

namespace qz {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  unsigned min = 0;
  unsigned cp = 0;
  if (c < 0x80) return 1;
  // C0 and C1 could only start overlong forms and F5 upwards only values past U+10FFFF, so they
  // count as no lead byte. min is the smallest code point that needs this length.
  if (c >= 0xC2 && c <= 0xDF) len = 2, min = 0x80, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, min = 0x800, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, min = 0x10000, cp = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is malformed; the test also keeps the loop below
  // inside s.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past Unicode's end: E0 80 AF decodes to 0x2F,
  // below the 0x800 that three bytes require.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsDigits(std::string_view s, std::size_t from, std::size_t n) {
  // Checks the length first, so callers may ask about a range past the end.
  if (from + n > s.size()) return false;
  for (std::size_t i = from; i < from + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "YYYY-MM-DD" at the start.
bool StartsWithDate(std::string_view s) {
  // The size test must stand before s[4] and s[7] are read. Only the form counts, not the
  // calendar: "2015-99-99" passes.
  return IsDigits(s, 0, 4) && s.size() >= 10 && s[4] == '-' && IsDigits(s, 5, 2) && s[7] == '-' &&
         IsDigits(s, 8, 2);
}

}  // namespace

std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; ++i; continue;
      case '<': out += "&lt;"; ++i; continue;
      case '>': out += "&gt;"; ++i; continue;
      case '"': out += "&quot;"; ++i; continue;
      case '\'': out += "&#39;"; ++i; continue;
      default: break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') { ++i; continue; }
    if (u == 0x7F) { ++i; continue; }
    const std::size_t len = Utf8Length(text, i);
    // Only the one bad byte is replaced and the scan goes on at the next, so FF 41 becomes U+FFFD
    // and "A", and the text after a broken sequence is kept.
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

std::string UrlSegment(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size() * 3);
  for (const char c : name) {
    // char may be signed; without the cast a byte above 7F could give a negative index into kHex.
    // "相", the bytes E7 9B B8, becomes "%E7%9B%B8".
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

std::string ShownTime(std::string_view iso) {
  // Seconds and offset are cut off, not converted: the page shows the clock time as written,
  // whatever the reader's time zone.
  if (StartsWithDate(iso) && iso.size() >= 16 && (iso[10] == 'T' || iso[10] == ' ') &&
      IsDigits(iso, 11, 2) && iso[13] == ':' && IsDigits(iso, 14, 2)) {
    return std::string(iso.substr(0, 10)) + " " + std::string(iso.substr(11, 5));
  }
  return std::string(iso);
}

std::string ShownDate(std::string_view iso) {
  if (StartsWithDate(iso)) return std::string(iso.substr(0, 10));
  // ShownTime needs the same date at the start, so here it hands the text back unchanged.
  return ShownTime(iso);
}

}  // namespace qz
