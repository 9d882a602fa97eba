#include "text/terminal_text.h"

#include "text/unicode_units.h"

namespace qz {
namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string TerminalText(std::string_view utf8, bool keepLineFeeds) {
  std::string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t left = utf8.size();
  while (left > 0) {
    // Plain ASCII goes as it is; the common case costs no decoding.
    if (*p >= 0x20 && *p < 0x7F) {
      out += static_cast<char>(*p);
      ++p, --left;
      continue;
    }
    char32_t cp = 0;
    const size_t length = DecodeUtf8Char(p, left, &cp);
    if (!IsControl(cp) || cp == '\t' || (keepLineFeeds && cp == '\n')) AppendUtf8(cp, &out);
    p += length, left -= length;
  }
  return out;
}

std::string TsvField(std::string_view utf8) {
  std::string escaped;
  escaped.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      default:
        escaped += c;
    }
  }
  return TerminalText(escaped);
}

std::string ListLineField(std::string_view utf8) {
  std::string text(utf8);
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return TerminalText(text);
}

}  // namespace qz
