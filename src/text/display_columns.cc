// The East Asian Width classes W and F, and the zero-width marks, as ranges
// of code points (the blocks in use, not every unassigned point).
#include "text/display_columns.h"

#include "text/unicode_units.h"

namespace qz {
namespace {

struct Range {
  char32_t first, last;
};

constexpr Range kZero[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064},   {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B16F}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <size_t N>
bool In(const Range (&ranges)[N], char32_t cp) {
  size_t low = 0, high = N;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (cp < ranges[mid].first) {
      high = mid;
    } else if (cp > ranges[mid].last) {
      low = mid + 1;
    } else {
      return true;
    }
  }
  return false;
}

/// Walks utf8 while the columns stay within limit; returns the bytes taken
/// and stores the columns they take in *used.
size_t TakeColumns(std::string_view utf8, size_t limit, size_t* used) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t taken = 0;
  *used = 0;
  while (taken < utf8.size()) {
    char32_t cp = 0;
    const size_t length = DecodeUtf8Char(p + taken, utf8.size() - taken, &cp);
    const size_t width = static_cast<size_t>(CodePointColumns(cp));
    if (*used + width > limit) break;
    *used += width;
    taken += length;
  }
  return taken;
}

}  // namespace

int CodePointColumns(char32_t cp) {
  if (cp < 0x300) return 1;
  if (In(kZero, cp)) return 0;
  return In(kWide, cp) ? 2 : 1;
}

size_t DisplayColumns(std::string_view utf8) {
  size_t used = 0;
  TakeColumns(utf8, static_cast<size_t>(-1), &used);
  return used;
}

std::string FitColumns(std::string_view utf8, size_t columns) {
  size_t used = 0;
  return std::string(utf8.substr(0, TakeColumns(utf8, columns, &used)));
}

}  // namespace qz
