// How many terminal columns a text takes: East Asian wide and fullwidth
// characters take two, combining marks and other zero-width characters
// none, everything else one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz {

/// Columns of one code point: 0, 1 or 2.
int CodePointColumns(char32_t cp);

/// Columns of utf8 on a terminal (invalid bytes count as U+FFFD, one column).
size_t DisplayColumns(std::string_view utf8);

/// The longest start of utf8 that takes at most columns columns; a wide
/// character that would straddle the limit is left out whole.
std::string FitColumns(std::string_view utf8, size_t columns);

}  // namespace qz
