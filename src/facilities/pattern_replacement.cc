// Expansion of "$" forms in a replacement text, as the script language does.
#include "facilities/pattern_replacement.h"

namespace qz {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendGroup(const MatchSpan& match, int group, std::string* out) {
  const size_t start = match.offsets[2 * group];
  const size_t end = match.offsets[2 * group + 1];
  if (start == kUnsetOffset || end < start) return;
  out->append(match.subject.substr(start, end - start));
}

// Reads a group reference at r[i] (r[i] is a digit); returns the digits used
// (0 when no group of that number exists) and stores the group number.
size_t ReadGroupNumber(std::string_view r, size_t i, int groupCount, int* group) {
  const int one = r[i] - '0';
  if (i + 1 < r.size() && IsDigit(r[i + 1])) {
    const int two = one * 10 + (r[i + 1] - '0');
    if (two >= 1 && two <= groupCount) {
      *group = two;
      return 2;
    }
  }
  if (one >= 1 && one <= groupCount) {
    *group = one;
    return 1;
  }
  return 0;
}

}  // namespace

void AppendReplacement(std::string_view r, const MatchSpan& match, std::string* out) {
  size_t i = 0;
  while (i < r.size()) {
    if (r[i] != '$' || i + 1 == r.size()) {
      out->push_back(r[i++]);
      continue;
    }
    const char next = r[i + 1];
    int group = 0;
    if (next == '$') {
      out->push_back('$');
    } else if (next == '&') {
      AppendGroup(match, 0, out);
    } else if (next == '`') {
      out->append(match.subject.substr(0, match.offsets[0]));
    } else if (next == '\'') {
      out->append(match.subject.substr(match.offsets[1]));
    } else if (IsDigit(next)) {
      const size_t digits = ReadGroupNumber(r, i + 1, match.groupCount, &group);
      if (digits == 0) {
        out->push_back(r[i++]);
        continue;
      }
      AppendGroup(match, group, out);
      i += 1 + digits;
      continue;
    } else {
      out->push_back(r[i++]);
      continue;
    }
    i += 2;
  }
}

}  // namespace qz
