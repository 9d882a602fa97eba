// StreamPattern over PCRE2's hard partial matching: a partial match at the
// end of what has arrived means the search resumes there once more text is
// in; no match and no partial match means nothing before the end can match.
#include "facilities/stream_pattern.h"

#include "facilities/compiled_pattern.h"
#include "facilities/pattern_replacement.h"

namespace qz {
namespace {

size_t CharLength(std::string_view text, size_t at) {
  size_t next = at + 1;
  while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
  return next - at;
}

void Fill(const PCRE2_SIZE* ov, int rc, size_t base, StreamPattern::Match* match) {
  match->start = base + ov[0];
  match->end = base + (ov[1] < ov[0] ? ov[0] : ov[1]);
  const bool group = rc > 1 && ov[2] != PCRE2_UNSET;
  match->groupStart = group ? base + ov[2] : kUnsetOffset;
  match->groupEnd = group ? base + ov[3] : kUnsetOffset;
}

}  // namespace

StreamPattern::StreamPattern() = default;
StreamPattern::~StreamPattern() = default;

void StreamPattern::create(const std::string& pattern, bool ignoreCase, bool multiline) {
  compiled_ = CompilePattern(pattern, ignoreCase, multiline, true, true);
  position_ = 0;
  waitUntil_ = 0;
  stepOver_ = false;
  done_ = compiled_ == nullptr;
  uint32_t behind = 0;
  if (compiled_) pcre2_pattern_info(compiled_->code, PCRE2_INFO_MAXLOOKBEHIND, &behind);
  keepBefore_ = 4 * (static_cast<size_t>(behind) + 1);  // UTF-8 characters take up to 4 bytes
}

StreamPattern::Found StreamPattern::next(std::string_view text, size_t base, bool ended,
                                         Match* match) {
  if (done_) return Found::kNone;
  const size_t end = base + text.size();
  if (stepOver_) {
    if (position_ == end) return ended ? (done_ = true, Found::kNone) : Found::kNeedMore;
    position_ += CharLength(text, position_ - base);
    stepOver_ = false;
  }
  if (!ended && end < waitUntil_) return Found::kNeedMore;
  uint32_t options = PCRE2_NO_UTF_CHECK;
  if (!ended) options |= PCRE2_PARTIAL_HARD;
  if (base > 0) options |= PCRE2_NOTBOL;
  const int rc =
      pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                  position_ - base, options, compiled_->data, compiled_->context);
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(compiled_->data);
  if (rc == PCRE2_ERROR_PARTIAL) {
    position_ = base + ov[0];
    waitUntil_ = end + (end - position_);
    return Found::kNeedMore;
  }
  waitUntil_ = 0;
  if (rc == PCRE2_ERROR_NOMATCH && !ended) {
    position_ = end;
    return Found::kNeedMore;
  }
  // Out of matches, or the engine gave up (its match limit on a text built
  // to make it backtrack): the matches found before stay.
  if (rc <= 0) {
    done_ = true;
    return Found::kNone;
  }
  Fill(ov, rc, base, match);
  // \K can end a match before its start; never search the same place twice.
  const size_t from = match->start < position_ ? position_ : match->start;
  position_ = match->end < from ? from : match->end;
  stepOver_ = position_ == from;
  return Found::kMatch;
}

bool StreamPattern::first(std::string_view text, Match* match) const {
  if (compiled_ == nullptr) return false;
  const int rc =
      pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                  PCRE2_NO_UTF_CHECK, compiled_->data, compiled_->context);
  if (rc <= 0) return false;
  Fill(pcre2_get_ovector_pointer(compiled_->data), rc, 0, match);
  return true;
}

}  // namespace qz
