// The GB18030 tables, built once from code page 936 and the generated data.
#include "text/gb18030_win.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace qz {
namespace {

struct PairFix {
  uint16_t code;
  char32_t cp;
};
struct FourByteRange {
  char16_t first;
  uint32_t linear;
  uint32_t count;
};
#include "text/gb18030_data_win.inc"

constexpr int kLeads = 0xFE - 0x81 + 1;
constexpr uint32_t kBmpLinearEnd = 39420;        // 0x8431A439 + 1
constexpr uint32_t kSupplementaryBase = 189000;  // 0x90308130
constexpr uint32_t kLinearEnd = kSupplementaryBase + 0x100000;

struct Tables {
  std::array<char32_t, kLeads * 256> pairToCp{};  // 0: no character
  std::vector<uint16_t> bmpToPair = std::vector<uint16_t>(0x10000, 0);
  // The four-byte ranges in order of linear index (a few characters moved
  // between editions of the standard, so that order differs).
  std::vector<FourByteRange> byLinear;
};

Tables Build() {
  Tables t;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t unit[2];
      if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pair, 2, unit, 2) == 1) {
        t.pairToCp[(lead - 0x81) * 256 + trail] = unit[0];
      }
    }
  }
  for (const PairFix& fix : kPairFixes)
    t.pairToCp[((fix.code >> 8) - 0x81) * 256 + (fix.code & 0xFF)] = fix.cp;
  for (int k = 0; k < kLeads * 256; ++k) {
    const char32_t cp = t.pairToCp[k];
    if (cp != 0 && cp < 0x10000)
      t.bmpToPair[cp] = static_cast<uint16_t>((k / 256 + 0x81) << 8 | (k % 256));
  }
  t.byLinear.assign(std::begin(kFourByteRanges), std::end(kFourByteRanges));
  std::sort(t.byLinear.begin(), t.byLinear.end(),
            [](const FourByteRange& a, const FourByteRange& b) { return a.linear < b.linear; });
  return t;
}

const Tables& Get() {
  static const Tables tables = Build();
  return tables;
}

void AppendLinear(uint32_t linear, std::string* out) {
  out->push_back(static_cast<char>(0x81 + linear / 12600));
  out->push_back(static_cast<char>(0x30 + linear / 1260 % 10));
  out->push_back(static_cast<char>(0x81 + linear / 10 % 126));
  out->push_back(static_cast<char>(0x30 + linear % 10));
}

// The BMP range holding cp, or the one holding linear index `linear`; null
// when none does.
const FourByteRange* RangeOfChar(char32_t cp) {
  auto it = std::upper_bound(std::begin(kFourByteRanges), std::end(kFourByteRanges), cp,
                             [](char32_t c, const FourByteRange& r) { return c < r.first; });
  if (it == std::begin(kFourByteRanges)) return nullptr;
  --it;
  return cp < it->first + it->count ? &*it : nullptr;
}
const FourByteRange* RangeOfLinear(uint32_t linear) {
  const std::vector<FourByteRange>& ranges = Get().byLinear;
  auto it = std::upper_bound(ranges.begin(), ranges.end(), linear,
                             [](uint32_t l, const FourByteRange& r) { return l < r.linear; });
  if (it == ranges.begin()) return nullptr;
  --it;
  return linear < it->linear + it->count ? &*it : nullptr;
}

bool InRange(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

}  // namespace

bool Gb18030Encode(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
    return true;
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  if (cp >= 0x10000) {
    // Six characters above the BMP have two-byte codes as well.
    for (const PairFix& fix : kPairFixes) {
      if (fix.cp == cp) {
        out->push_back(static_cast<char>(fix.code >> 8));
        out->push_back(static_cast<char>(fix.code & 0xFF));
        return true;
      }
    }
    AppendLinear(kSupplementaryBase + (cp - 0x10000), out);
    return true;
  }
  const uint16_t pair = Get().bmpToPair[cp];
  if (pair != 0) {
    out->push_back(static_cast<char>(pair >> 8));
    out->push_back(static_cast<char>(pair & 0xFF));
    return true;
  }
  const FourByteRange* range = RangeOfChar(cp);
  if (range == nullptr) return false;
  AppendLinear(range->linear + (cp - range->first), out);
  return true;
}

Gb18030Read Gb18030Decode(const unsigned char* p, size_t n, char32_t* cp, size_t* used) {
  if (p[0] < 0x80) {
    *cp = p[0];
    *used = 1;
    return Gb18030Read::kChar;
  }
  if (!InRange(p[0], 0x81, 0xFE)) return Gb18030Read::kInvalid;
  if (n < 2) return Gb18030Read::kIncomplete;
  if (!InRange(p[1], 0x30, 0x39)) {
    const char32_t c = Get().pairToCp[(p[0] - 0x81) * 256 + p[1]];
    if (c == 0) return Gb18030Read::kInvalid;
    *cp = c;
    *used = 2;
    return Gb18030Read::kChar;
  }
  if (n < 3) return Gb18030Read::kIncomplete;
  if (!InRange(p[2], 0x81, 0xFE)) return Gb18030Read::kInvalid;
  if (n < 4) return Gb18030Read::kIncomplete;
  if (!InRange(p[3], 0x30, 0x39)) return Gb18030Read::kInvalid;
  const uint32_t linear =
      (((p[0] - 0x81) * 10u + (p[1] - 0x30)) * 126u + (p[2] - 0x81)) * 10u + (p[3] - 0x30);
  if (linear < kBmpLinearEnd) {
    const FourByteRange* range = RangeOfLinear(linear);
    if (range == nullptr) return Gb18030Read::kInvalid;
    *cp = range->first + (linear - range->linear);
  } else if (linear >= kSupplementaryBase && linear < kLinearEnd) {
    *cp = 0x10000 + (linear - kSupplementaryBase);
  } else {
    return Gb18030Read::kInvalid;
  }
  *used = 4;
  return Gb18030Read::kChar;
}

}  // namespace qz
