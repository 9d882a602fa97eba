// The thread count as typed into edit 1021 or given to --threads.
#pragma once

#include <string>

namespace qz {

/// The leading decimal digits of text as a number (full-width digits count),
/// 0 when there are none; saturates instead of overflowing.
int ParseThreadCount(const std::string& text);

}  // namespace qz
