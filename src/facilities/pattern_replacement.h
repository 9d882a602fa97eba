// The replacement text of the script language's Replace: $1..$99, $&, $`,
// $' and $$, expanded for one match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz {

/// One match: the subject, and offset pairs (start, end) for the whole match
/// and then each group; an unset group has start == kUnsetOffset.
struct MatchSpan {
  std::string_view subject;
  const size_t* offsets;
  int groupCount;  ///< number of groups, not counting the whole match
};

inline constexpr size_t kUnsetOffset = static_cast<size_t>(-1);

/// Appends the expansion of replacement for match to out. "$n" and "$nn"
/// name a group only when that group exists (two digits win when they name
/// one); otherwise the dollar and digits are kept as written. A group that
/// took no part inserts nothing; a lone "$" is kept.
void AppendReplacement(std::string_view replacement, const MatchSpan& match, std::string* out);

}  // namespace qz
