// TextBetween: cuts a value out of the storage-route answer.
//
// Positions count bytes from 1; the search steps through the text character
// by character, where a byte of 0x80 or more starts a two-byte character.
#include "catalogue/album_list.h"
#include "text/local_chars.h"

namespace qz {
namespace {

/// 1-based position of the first occurrence of needle, or -1 when there is
/// none or either text is empty.
long FindStepping(const std::string& text, const std::string& needle) {
  const size_t at = FindLocalText(text, needle, CharRule::kHighByte);
  return at == std::string::npos ? -1 : static_cast<long>(at) + 1;
}

}  // namespace

std::string TextBetween(const std::string& text, const std::string& startMarker,
                        const std::string& endMarker) {
  long p = FindStepping(text, startMarker);
  long from = p + static_cast<long>(startMarker.size());
  if (from < 1) from = 1;
  std::string rest = from > static_cast<long>(text.size()) ? std::string() : text.substr(from - 1);
  long q = FindStepping(rest, endMarker);
  if (q < 2) return std::string();
  return rest.substr(0, q - 1);
}

}  // namespace qz
