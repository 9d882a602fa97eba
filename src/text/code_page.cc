// The code-page conversions. ASCII runs are copied directly (file names and
// the service's lists are mostly ASCII); other runs go through iconv, and
// whatever iconv refuses is replaced one character at a time.
#include "text/code_page.h"

#include <bit>

#include "text/gb18030_pairs.h"
#include "text/iconv_route.h"
#include "text/unicode_units.h"

namespace qz {
namespace {

static_assert(std::endian::native == std::endian::little, "UTF-16LE is the native layout");

using Byte = unsigned char;

Byte At(std::string_view s, size_t i) { return static_cast<Byte>(s[i]); }

// Length of the ASCII run of s starting at i.
size_t AsciiRun(std::string_view s, size_t i) {
  size_t j = i;
  while (j < s.size() && At(s, j) < 0x80) ++j;
  return j - i;
}

// Bytes one GB18030 character takes at p (n bytes left): four for a lead
// byte, a digit, a lead byte and a digit; two for a lead byte and a trail
// byte; else one. A byte no form allows in that place is never taken into
// the character before it, so an undecodable byte costs only itself and
// the characters after it are read where they start.
size_t Gb18030CharLength(const Byte* p, size_t n) {
  auto lead = [](Byte b) { return b >= 0x81 && b <= 0xFE; };
  auto digit = [](Byte b) { return b >= 0x30 && b <= 0x39; };
  if (n < 2 || !lead(p[0])) return 1;
  if (digit(p[1])) return n >= 4 && lead(p[2]) && digit(p[3]) ? 4 : 1;
  return (p[1] >= 0x40 && p[1] <= 0x7E) || lead(p[1]) || p[1] == 0x80 ? 2 : 1;
}

// Length of the run of non-ASCII GB18030 characters of s starting at i.
size_t Gb18030Run(std::string_view s, size_t i) {
  size_t j = i;
  while (j < s.size() && At(s, j) >= 0x80) {
    j += Gb18030CharLength(reinterpret_cast<const Byte*>(s.data()) + j, s.size() - j);
  }
  return j - i;
}

// A byte of a file-system path that no UTF-8 character holds (0x80-0xFF),
// kept in the local form as 0x85 0x30 X Y: the GB18030 four-byte forms from
// 0x8431A530 to 0x8F39FE39 are assigned to no character.
constexpr Byte kByteEscapeLead = 0x85;
constexpr size_t kByteEscapeLength = 4;

void AppendByteEscape(Byte b, std::string* out) {
  const int index = b - 0x80;
  out->push_back(static_cast<char>(kByteEscapeLead));
  out->push_back('0');
  out->push_back(static_cast<char>(0x81 + index / 10));
  out->push_back(static_cast<char>('0' + index % 10));
}

// True when the n bytes at p start with a byte escape; *b is its byte.
bool IsByteEscape(const Byte* p, size_t n, Byte* b) {
  if (n < kByteEscapeLength || p[0] != kByteEscapeLead || p[1] != '0') return false;
  if (p[2] < 0x81 || p[3] < '0' || p[3] > '9') return false;
  const int index = (p[2] - 0x81) * 10 + (p[3] - '0');
  if (index >= 0x80) return false;
  *b = static_cast<Byte>(0x80 + index);
  return true;
}

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendUnitLe(char32_t unit, std::string* out) {
  out->push_back(static_cast<char>(unit & 0xFF));
  out->push_back(static_cast<char>(unit >> 8));
}

char32_t UnitAt(const char* p) {
  return static_cast<Byte>(p[0]) | (static_cast<char32_t>(static_cast<Byte>(p[1])) << 8);
}

// Converts one non-ASCII UTF-16LE run (even length) to CP936; each unit or
// pair without a GBK form becomes "?".
void WideRunToCp936(const char* p, size_t left, std::string* out) {
  while (left > 0) {
    if (ConvertRun(IconvRoute::kUtf16LeToCp936, &p, &left, out) == IconvStop::kDone) return;
    out->push_back('?');
    const bool pair = left >= 4 && IsHighSurrogate(UnitAt(p)) && IsLowSurrogate(UnitAt(p + 2));
    const size_t skip = pair ? 4 : 2;
    p += skip;
    left -= skip < left ? skip : left;
  }
}

// Converts one non-ASCII UTF-8 run to GB18030; each invalid sequence (or a
// character GB18030 lacks) becomes "?".
void Utf8RunToLocal(const char* p, size_t left, std::string* out) {
  while (left > 0) {
    if (ConvertRun(IconvRoute::kUtf8ToGb18030, &p, &left, out) == IconvStop::kDone) return;
    out->push_back('?');
    char32_t cp;
    const size_t skip = DecodeUtf8Char(reinterpret_cast<const Byte*>(p), left, &cp);
    p += skip;
    left -= skip;
  }
}

// Converts one non-ASCII GB18030 run to UTF-8: two-byte characters through
// the table, the rest through iconv. A lone 0x80 is the euro sign of code
// page 936; any other undecodable byte becomes U+FFFD.
void LocalRunToUtf8(const char* p, size_t left, std::string* out) {
  while (left > 0) {
    const Byte* b = reinterpret_cast<const Byte*>(p);
    const char16_t pair = left >= 2 ? Gb18030PairToUnicode(b[0], b[1]) : 0;
    if (pair != 0) {
      AppendUtf8(pair, out);
      p += 2;
      left -= 2;
      continue;
    }
    const size_t length = Gb18030CharLength(b, left);
    Byte escaped;
    if (length == kByteEscapeLength && IsByteEscape(b, left, &escaped)) {
      // A path's byte that is no character: one replacement, as a UTF-8
      // reader of the path would show it.
      AppendUtf8(kReplacementChar, out);
      p += length;
      left -= length;
      continue;
    }
    const char* in = p;
    size_t rest = length;
    if (ConvertRun(IconvRoute::kGb18030ToUtf8, &in, &rest, out) == IconvStop::kDone) {
      p += length;
      left -= length;
      continue;
    }
    AppendUtf8(b[0] == 0x80 ? 0x20AC : kReplacementChar, out);
    ++p;
    --left;
  }
}

}  // namespace

std::string Utf8ToWide(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
  size_t left = utf8.size();
  while (left > 0) {
    char32_t cp;
    const size_t used = DecodeUtf8Char(p, left, &cp);
    p += used;
    left -= used;
    if (cp < 0x10000) {
      AppendUnitLe(cp, &out);
    } else {
      AppendUnitLe(0xD800 | ((cp - 0x10000) >> 10), &out);
      AppendUnitLe(0xDC00 | ((cp - 0x10000) & 0x3FF), &out);
    }
  }
  return out;
}

std::string WideToGbkText(std::string_view utf16le) {
  size_t units = utf16le.size() / 2;
  for (size_t k = 0; k < units; ++k) {
    if (utf16le[2 * k] == 0 && utf16le[2 * k + 1] == 0) {
      units = k;
      break;
    }
  }
  const char* p = utf16le.data();
  size_t left = units * 2;
  std::string out;
  out.reserve(left);
  while (left > 0) {
    if (p[1] == 0 && static_cast<Byte>(p[0]) < 0x80) {
      out.push_back(p[0]);
      p += 2;
      left -= 2;
      continue;
    }
    size_t run = 0;
    while (run < left && !(p[run + 1] == 0 && static_cast<Byte>(p[run]) < 0x80)) run += 2;
    WideRunToCp936(p, run, &out);
    p += run;
    left -= run;
  }
  return out;
}

std::string Utf8ToGbkText(std::string_view utf8) { return WideToGbkText(Utf8ToWide(utf8)); }

std::string LocalToUtf8(std::string_view local) {
  std::string out;
  out.reserve(local.size() + local.size() / 2);
  size_t i = 0;
  while (i < local.size()) {
    const size_t ascii = AsciiRun(local, i);
    out.append(local.substr(i, ascii));
    i += ascii;
    const size_t run = Gb18030Run(local, i);
    if (run > 0) LocalRunToUtf8(local.data() + i, run, &out);
    i += run;
  }
  return out;
}

size_t LocalCutPoint(std::string_view local) {
  // GB18030 trail bytes are 0x30-0x39 (four-byte forms) and 0x40-0xFE; a
  // byte outside them can only be a character of its own or follow a lead
  // byte it does not belong with, and the decoding of what precedes it
  // does not depend on what follows.
  for (size_t i = local.size(); i > 0; --i) {
    const Byte b = At(local, i - 1);
    if (b < 0x30 || (b >= 0x3A && b <= 0x3F)) return i;
  }
  return 0;
}

std::string Utf8ToLocal(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t ascii = AsciiRun(utf8, i);
    out.append(utf8.substr(i, ascii));
    i += ascii;
    size_t j = i;
    while (j < utf8.size() && At(utf8, j) >= 0x80) ++j;
    if (j > i) Utf8RunToLocal(utf8.data() + i, j - i, &out);
    i = j;
  }
  return out;
}

namespace {

// A valid UTF-8 run of a path in the local form. The few characters the
// conversion cannot give back (private-use ones GB18030 moved) are kept
// as their bytes.
void AppendPathRun(std::string_view utf8, std::string* out) {
  std::string local = Utf8ToLocal(utf8);
  if (LocalToUtf8(local) == utf8) {
    *out += local;
    return;
  }
  const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    const size_t used = DecodeUtf8Char(p + i, utf8.size() - i, &cp);
    const std::string_view character = utf8.substr(i, used);
    local = Utf8ToLocal(character);
    if (LocalToUtf8(local) == character) {
      *out += local;
    } else {
      for (size_t k = i; k < i + used; ++k) AppendByteEscape(p[k], out);
    }
    i += used;
  }
}

}  // namespace

std::string FileSystemToLocal(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  const Byte* p = reinterpret_cast<const Byte*>(path.data());
  size_t valid = 0;  // start of the valid UTF-8 not converted yet
  for (size_t i = 0; i < path.size();) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const size_t used = DecodeUtf8Char(p + i, path.size() - i, &cp);
    const bool replacementItself = used == 3 && path.substr(i, 3) == "\xEF\xBF\xBD";
    if (cp != kReplacementChar || replacementItself) {
      i += used;
      continue;
    }
    // One byte at a time: the bytes after a lead byte that no character
    // ends are continuation bytes, each no character either.
    AppendPathRun(path.substr(valid, i - valid), &out);
    AppendByteEscape(p[i], &out);
    valid = ++i;
  }
  AppendPathRun(path.substr(valid), &out);
  return out;
}

std::string LocalToFileSystem(std::string_view local) {
  std::string out;
  out.reserve(local.size() + local.size() / 2);
  const Byte* p = reinterpret_cast<const Byte*>(local.data());
  size_t pending = 0;  // start of the text not converted yet
  for (size_t i = 0; i < local.size();) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Gb18030CharLength(p + i, local.size() - i);
    Byte escaped;
    if (length != kByteEscapeLength || !IsByteEscape(p + i, local.size() - i, &escaped)) {
      i += length;
      continue;
    }
    out += LocalToUtf8(local.substr(pending, i - pending));
    out.push_back(static_cast<char>(escaped));
    pending = i += length;
  }
  out += LocalToUtf8(local.substr(pending));
  return out;
}

std::u16string LocalToUtf16(std::string_view local) {
  const std::string utf8 = LocalToUtf8(local);
  std::u16string out;
  out.reserve(utf8.size());
  const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
  size_t left = utf8.size();
  while (left > 0) {
    char32_t cp;
    const size_t used = DecodeUtf8Char(p, left, &cp);
    AppendUtf16(cp, &out);
    p += used;
    left -= used;
  }
  return out;
}

std::string Utf16ToLocal(std::u16string_view utf16) {
  std::string utf8;
  utf8.reserve(utf16.size() * 3);
  for (size_t k = 0; k < utf16.size(); ++k) {
    const char32_t u = utf16[k];
    if (IsHighSurrogate(u) && k + 1 < utf16.size() && IsLowSurrogate(utf16[k + 1])) {
      AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (utf16[k + 1] - 0xDC00), &utf8);
      ++k;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      utf8.push_back('?');
    } else {
      AppendUtf8(u, &utf8);
    }
  }
  return Utf8ToLocal(utf8);
}

}  // namespace qz
