// One value of a query string, as a browser sends it.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// text with every byte but the unreserved ones (letters, digits, "-", ".",
/// "_", "~") written as %XX, upper-case hex: safe as one query value
/// whatever it holds ("&", "=", "#", "/", blanks, non-ASCII bytes).
std::string QueryValue(std::string_view text);

}  // namespace qz
