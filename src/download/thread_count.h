// The thread count typed into edit 1021, and its bound.
#pragma once

#include <string>

namespace qz {

/// The leading decimal digits of text as a number (full-width digits count),
/// 0 when there are none; saturates instead of overflowing.
int ParseThreadCount(const std::string& text);

/// The most download threads a run uses. Past it more threads stop helping
/// on a loopback benchmark, and each costs a stack and a connection.
inline constexpr int kThreadCountBound = 64;

/// count within 1..kThreadCountBound.
int BoundedThreadCount(int count);

}  // namespace qz
