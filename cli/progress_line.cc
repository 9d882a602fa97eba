#include "cli/progress_line.h"

#include <algorithm>

#include "text/display_columns.h"

namespace qz {
namespace {

constexpr size_t kFullBar = 30;
constexpr size_t kNarrowestBar = 5;  // narrower says nothing the count does not

}  // namespace

std::string ProgressLine(int done, int found, std::string_view detailUtf8, int columns) {
  const size_t room = static_cast<size_t>(columns > 0 ? columns : kAssumedColumns) - 1;
  const std::string count = std::to_string(done) + "/" + std::to_string(found);
  if (count.size() >= room) return count.substr(0, room);
  // "[" bar "] " before the count.
  const size_t barRoom = room - count.size();
  if (barRoom < kNarrowestBar + 3) return count;
  const size_t width = std::min(kFullBar, barRoom - 3);
  size_t filled =
      found > 0 ? static_cast<size_t>(static_cast<long long>(width) * std::max(done, 0) / found)
                : 0;
  filled = std::min(filled, width);
  std::string line =
      "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " + count;
  // Two spaces, then as much of the detail as fits.
  const size_t left = room - DisplayColumns(line);
  if (left > 2 && !detailUtf8.empty()) line += "  " + FitColumns(detailUtf8, left - 2);
  return line;
}

}  // namespace qz
