// Stepping through local-code-page text one character at a time, and
// searching it without matching across the bytes of a character.
//
// Two rules of what makes a character are in use:
// - kGbk, the code page's own: a lead byte 0x81-0xFE followed by a trail
//   byte (0x40-0x7E, 0x80-0xFE) is one character, as are GB18030's
//   four-byte forms (lead, digit, lead, digit); every other byte stands
//   alone. "\x81\x20" is the lone byte 0x81, then a space.
// - kHighByte: a byte of 0x80 or more takes the byte after it, whatever it
//   is. Kept where the service's texts are read that way (route answers, the
//   typed verification code).
#pragma once

#include <cstddef>
#include <string_view>

namespace qz {

enum class CharRule { kGbk, kHighByte };

/// Bytes taken by the character that starts at text[at] (at < size); a
/// character cut short by the end of the text takes what is left.
size_t LocalCharLength(std::string_view text, size_t at, CharRule rule);

/// Position of needle in text, searched from the first byte and stepping
/// over whole characters; npos when absent or when needle is empty.
size_t FindLocalText(std::string_view text, std::string_view needle, CharRule rule);

}  // namespace qz
