// The conversion routes on Windows: UTF-16 to code page 936 through
// WideCharToMultiByte, and GB18030 both ways through our own converter.
#include <windows.h>

#include "text/gb18030_win.h"
#include "text/iconv_route.h"
#include "text/unicode_units.h"

namespace qz {
namespace {

char32_t UnitAt(const char* p) {
  return static_cast<unsigned char>(p[0]) |
         (static_cast<char32_t>(static_cast<unsigned char>(p[1])) << 8);
}

// One UTF-16LE character (a unit or a surrogate pair) to code page 936.
IconvStop WideCharTo936(const char** in, size_t* left, std::string* out) {
  if (*left < 2) return IconvStop::kIncomplete;
  wchar_t units[2] = {static_cast<wchar_t>(UnitAt(*in)), 0};
  int count = 1;
  if (units[0] >= 0xD800 && units[0] <= 0xDBFF) {
    if (*left < 4) return IconvStop::kIncomplete;
    units[1] = static_cast<wchar_t>(UnitAt(*in + 2));
    if (units[1] < 0xDC00 || units[1] > 0xDFFF) return IconvStop::kInvalid;
    count = 2;
  } else if (units[0] >= 0xDC00 && units[0] <= 0xDFFF) {
    return IconvStop::kInvalid;
  }
  char bytes[8];
  BOOL defaulted = FALSE;
  int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes, nullptr,
                              &defaulted);
  if (n <= 0 || defaulted) return IconvStop::kInvalid;
  out->append(bytes, n);
  *in += 2 * count;
  *left -= 2 * count;
  return IconvStop::kDone;
}

bool IsReplacementBytes(const char* p, size_t n) {
  return n == 3 && p[0] == '\xEF' && p[1] == '\xBF' && p[2] == '\xBD';
}

IconvStop Utf8CharToGb18030(const char** in, size_t* left, std::string* out) {
  char32_t cp;
  const size_t used = DecodeUtf8Char(reinterpret_cast<const unsigned char*>(*in), *left, &cp);
  if (cp == kReplacementChar && !IsReplacementBytes(*in, used)) return IconvStop::kInvalid;
  if (!Gb18030Encode(cp, out)) return IconvStop::kInvalid;
  *in += used;
  *left -= used;
  return IconvStop::kDone;
}

IconvStop Gb18030CharToUtf8(const char** in, size_t* left, std::string* out) {
  char32_t cp;
  size_t used = 0;
  switch (Gb18030Decode(reinterpret_cast<const unsigned char*>(*in), *left, &cp, &used)) {
    case Gb18030Read::kInvalid:
      return IconvStop::kInvalid;
    case Gb18030Read::kIncomplete:
      return IconvStop::kIncomplete;
    case Gb18030Read::kChar:
      break;
  }
  AppendUtf8(cp, out);
  *in += used;
  *left -= used;
  return IconvStop::kDone;
}

}  // namespace

IconvStop ConvertRun(IconvRoute route, const char** in, size_t* left, std::string* out) {
  IconvStop (*step)(const char**, size_t*, std::string*) = nullptr;
  switch (route) {
    case IconvRoute::kUtf16LeToCp936:
      step = &WideCharTo936;
      break;
    case IconvRoute::kUtf8ToGb18030:
      step = &Utf8CharToGb18030;
      break;
    case IconvRoute::kGb18030ToUtf8:
      step = &Gb18030CharToUtf8;
      break;
  }
  while (*left > 0) {
    const IconvStop stop = step(in, left, out);
    if (stop != IconvStop::kDone) return stop;
  }
  return IconvStop::kDone;
}

}  // namespace qz
