// The two character rules and the stepping search over them.
#include "text/local_chars.h"

namespace qz {
namespace {

bool IsLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsDigit(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }
bool IsTrail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

size_t GbkCharLength(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const size_t left = text.size() - at;
  if (left < 2 || !IsLead(byte(at))) return 1;
  if (IsTrail(byte(at + 1))) return 2;
  if (!IsDigit(byte(at + 1))) return 1;
  if (left >= 4 && IsLead(byte(at + 2)) && IsDigit(byte(at + 3))) return 4;
  return 2;
}

}  // namespace

size_t LocalCharLength(std::string_view text, size_t at, CharRule rule) {
  if (rule == CharRule::kGbk) return GbkCharLength(text, at);
  const bool pair = static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size();
  return pair ? 2 : 1;
}

size_t FindLocalText(std::string_view text, std::string_view needle, CharRule rule) {
  if (needle.empty()) return std::string_view::npos;
  for (size_t i = 0; i + needle.size() <= text.size(); i += LocalCharLength(text, i, rule)) {
    if (text.compare(i, needle.size(), needle) == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace qz
