// Helpers shared by the fuzz targets: a property check that stops the run
// with a message, an independent converter (iconv, straight from glibc),
// and a literal-pair match counter that stands in for a lazy ".*?" pattern.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz::fuzz {

/// Prints what and aborts (libFuzzer then saves the input) when ok is false.
void Require(bool ok, const char* what);

/// Converts all of in from one iconv encoding to another. False when iconv
/// refuses any byte (invalid or unmappable) or the input ends in a character.
bool IconvAll(const char* from, const char* to, std::string_view in, std::string* out);

/// True when text is well-formed UTF-8 (no surrogates, overlongs or values
/// above U+10FFFF), checked by glibc's decoder.
bool IsValidUtf8(std::string_view text);

/// The number of matches a global, caseless "open(.*?)close" finds in the
/// UTF-8 text, where "." is any character but a line feed and open, close
/// are ASCII: the leftmost open that has a close after it on its line
/// counts, and the search goes on after that close.
size_t CountLazyPairs(std::string_view utf8, std::string_view open, std::string_view close);

/// Occurrences of the ASCII needle in text, caseless, not overlapping.
size_t CountCaseless(std::string_view text, std::string_view needle);

}  // namespace qz::fuzz
