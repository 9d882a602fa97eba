// PatternMatcher: the regular-expression facility, over PCRE2 (UTF, JIT).
//
// Subjects and patterns are local-code-page texts; matching works on their
// characters (decoded), and every text handed back is in the local code page.
// Matches and groups are numbered from 1. Owned by one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qz {

class PatternMatcher {
 public:
  PatternMatcher();
  ~PatternMatcher();
  /// A second matcher sharing the compiled pattern and the matches.
  PatternMatcher(const PatternMatcher& other);
  PatternMatcher& operator=(const PatternMatcher& other);

  /// Sets the pattern and the three flags; drops earlier matches. A pattern
  /// the engine rejects is not reported here: execute then gives 0.
  bool create(const std::string& pattern, bool ignoreCase = true, bool multiline = true,
              bool global = true);
  std::string pattern() const;
  /// Replace with $1..$9, $& and $$ in the replacement.
  std::string replace(const std::string& subject, const std::string& replacement);
  /// Runs the pattern over subject; returns and keeps the number of matches.
  int execute(const std::string& subject);
  int matchCount() const;
  std::string matchValue(int i) const;
  /// Group j of match i; empty when either is out of range or the group
  /// took no part.
  std::string subMatch(int i, int j) const;
  int subMatchCount() const;
  /// Group j of every match, in match order (subMatch(1, j), subMatch(2, j)...).
  std::vector<std::string> subMatches(int j) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace qz
