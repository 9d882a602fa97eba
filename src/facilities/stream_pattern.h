// StreamPattern: one pattern's matches, in order, over a UTF-8 text that
// arrives in pieces (a long answer read while it comes in).
//
// The matches are the ones the whole text would give: a match is reported
// only once no more text can change it (PCRE2's hard partial matching), and
// a search that has to wait for more text is tried again only after the
// text waited on has doubled, so a pattern whose lazy runs reach to the end
// of what has arrived costs no more than once over the whole text. Owned by
// one thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qz {

struct CompiledPattern;

class StreamPattern {
 public:
  /// A match as offsets into the whole text; group 1 unset: groupStart ==
  /// groupEnd == kUnsetOffset.
  struct Match {
    size_t start = 0;
    size_t end = 0;
    size_t groupStart = 0;
    size_t groupEnd = 0;
  };
  enum class Found { kMatch, kNeedMore, kNone };

  StreamPattern();
  ~StreamPattern();
  StreamPattern(const StreamPattern&) = delete;
  StreamPattern& operator=(const StreamPattern&) = delete;

  /// Sets the pattern (local code page, the script-language dialect) and
  /// starts over at offset 0. A pattern the engine rejects finds nothing.
  void create(const std::string& pattern, bool ignoreCase = true, bool multiline = true);
  /// The next match. text holds the whole text from offset base on, at least
  /// from position() - keepBefore(); ended: no more text will arrive.
  /// kNeedMore: none can be told before more arrives; kNone: no more matches.
  Found next(std::string_view text, size_t base, bool ended, Match* match);
  /// Where the search goes on; text more than keepBefore() bytes before it
  /// is no longer looked at.
  size_t position() const { return position_; }
  size_t keepBefore() const { return keepBefore_; }
  /// The first match in a complete text of its own (position() unchanged).
  bool first(std::string_view text, Match* match) const;

 private:
  std::shared_ptr<CompiledPattern> compiled_;
  size_t position_ = 0;
  size_t keepBefore_ = 4;
  size_t waitUntil_ = 0;   // a search waiting for more text is tried again from this end
  bool stepOver_ = false;  // the last match was empty: search from the next character
  bool done_ = false;
};

}  // namespace qz
