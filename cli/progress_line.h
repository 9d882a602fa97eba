// The progress bar's one line, measured to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// Columns assumed when the terminal does not tell its width.
inline constexpr int kAssumedColumns = 80;

/// "[####......] done/found  detail" (UTF-8) in at most columns - 1 display
/// columns, so that it never wraps (a text in the last column leaves some
/// terminals waiting to wrap). The detail is cut first, then the bar narrows
/// and goes with the detail; the count stays, cut itself only on a terminal
/// too narrow for it. columns <= 0 means unknown (kAssumedColumns).
std::string ProgressLine(int done, int found, std::string_view detailUtf8, int columns);

}  // namespace qz
