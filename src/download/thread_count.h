// The thread count typed into edit 1021.
#pragma once

#include <string>

namespace qz {

/// The leading decimal digits of text as a number (full-width digits count),
/// 0 when there are none; saturates instead of overflowing.
int ParseThreadCount(const std::string& text);

}  // namespace qz
