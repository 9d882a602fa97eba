// Unicode code units: decoding UTF-8 one character at a time and encoding
// code points as UTF-8 or UTF-16, with the replacement rules of the
// conversions (U+FFFD per maximal invalid subpart, as Unicode recommends).
#pragma once

#include <cstddef>
#include <string>

namespace qz {

inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Decodes the character at the start of the n > 0 bytes at p. Stores its
/// code point in *cp and returns the bytes it takes. An invalid sequence
/// (overlong, surrogate, above U+10FFFF, cut short) gives U+FFFD and the
/// length of its maximal subpart (at least 1).
size_t DecodeUtf8Char(const unsigned char* p, size_t n, char32_t* cp);

/// Appends the UTF-8 form of the scalar value cp.
void AppendUtf8(char32_t cp, std::string* out);

/// Appends the UTF-16 form of the scalar value cp (a pair above U+FFFF).
void AppendUtf16(char32_t cp, std::u16string* out);

}  // namespace qz
