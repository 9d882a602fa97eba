// GB18030 on Windows, where code page 54936 cannot be relied on (wine 8
// lacks it): the two-byte codes through code page 936 with the characters in
// which GB18030 differs, the four-byte codes by their ranges (Basic
// Multilingual Plane) and by arithmetic (the planes above).
#pragma once

#include <cstddef>
#include <string>

namespace qz {

/// Appends the GB18030 form of the scalar value cp; false when GB18030 has
/// none (then nothing is appended).
bool Gb18030Encode(char32_t cp, std::string* out);

enum class Gb18030Read { kChar, kInvalid, kIncomplete };

/// Decodes the character at the start of the n > 0 bytes at p into *cp and
/// *used. kIncomplete when the bytes end inside a character.
Gb18030Read Gb18030Decode(const unsigned char* p, size_t n, char32_t* cp, size_t* used);

}  // namespace qz
