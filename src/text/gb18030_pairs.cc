// The two-byte table, filled by converting every pair once with iconv.
#include "text/gb18030_pairs.h"

#include <array>
#include <string>

#include "text/iconv_route.h"
#include "text/unicode_units.h"

namespace qz {
namespace {

constexpr int kLeads = 0xFE - 0x81 + 1;
constexpr int kTrails = 256;

using PairTable = std::array<char16_t, kLeads * kTrails>;

PairTable BuildTable() {
  PairTable table{};
  std::string utf8;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char* in = pair;
      size_t left = 2;
      utf8.clear();
      if (ConvertRun(IconvRoute::kGb18030ToUtf8, &in, &left, &utf8) != IconvStop::kDone) continue;
      char32_t cp = 0;
      if (utf8.empty()) continue;
      const size_t used =
          DecodeUtf8Char(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), &cp);
      if (used == utf8.size() && cp < 0x10000) {
        table[(lead - 0x81) * kTrails + trail] = static_cast<char16_t>(cp);
      }
    }
  }
  return table;
}

}  // namespace

char16_t Gb18030PairToUnicode(unsigned char lead, unsigned char trail) {
  static const PairTable table = BuildTable();
  if (lead < 0x81 || lead > 0xFE) return 0;
  return table[(lead - 0x81) * kTrails + trail];
}

}  // namespace qz
