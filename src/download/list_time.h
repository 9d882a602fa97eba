// The times the service's lists give, read and written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

/// No time: the list gave none, or none that can be read.
inline constexpr int64_t kNoTime = -1;

/// A list's time as Unix seconds: "YYYY-MM-DD HH:MM:SS" in China time
/// (UTC+8, the service's own zone; any one character between the date and
/// the time, so "2012-01-02_03:04:05" too, and the time may be left out),
/// or a whole number of Unix seconds. kNoTime for an empty text, zero, a
/// date before 1970 or one that is no date ("0000-00-00 00:00:00").
int64_t ListTime(std::string_view text);

/// Unix seconds as ISO 8601 in China time: "2015-06-01T12:30:00+08:00".
std::string ChinaTimeText(int64_t seconds);

/// Unix seconds as ISO 8601 in UTC: "2027-01-05T04:00:00Z".
std::string UtcTimeText(int64_t seconds);

}  // namespace qz
