// ParseThreadCount.
#include "frontend/thread_count_text.h"

#include <climits>

namespace qz {
namespace {

/// The digit at text[i] (ASCII, or full-width: GBK A3 B0..A3 B9); -1 when
/// none. *width receives its byte count.
int DigitAt(const std::string& text, size_t i, size_t* width) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c >= '0' && c <= '9') {
    *width = 1;
    return c - '0';
  }
  if (c == 0xA3 && i + 1 < text.size()) {
    unsigned char d = static_cast<unsigned char>(text[i + 1]);
    if (d >= 0xB0 && d <= 0xB9) {
      *width = 2;
      return d - 0xB0;
    }
  }
  return -1;
}

}  // namespace

int ParseThreadCount(const std::string& text) {
  long long value = 0;
  size_t i = 0;
  size_t width = 0;
  int digit;
  while (i < text.size() && (digit = DigitAt(text, i, &width)) >= 0) {
    value = value * 10 + digit;
    if (value > INT_MAX) value = INT_MAX;
    i += width;
  }
  return static_cast<int>(value);
}

}  // namespace qz
