// PatternMatcher over PCRE2: the pattern is compiled once per create (JIT
// where available), the subject is decoded to UTF-8 once per execute, and
// matches are kept as offsets into that UTF-8 subject until asked for.
#include "facilities/pattern_matcher.h"

#include <vector>

#include "facilities/compiled_pattern.h"
#include "facilities/pattern_replacement.h"
#include "text/code_page.h"

namespace qz {
namespace {

// Where the search resumes after a match [start, end): at its end, or one
// character further when it was empty.
size_t NextStart(std::string_view subject, size_t start, size_t end) {
  if (end > start) return end;
  size_t next = start + 1;
  while (next < subject.size() && (static_cast<unsigned char>(subject[next]) & 0xC0) == 0x80) {
    ++next;
  }
  return next;
}

// Calls onMatch(offsets) for every match (only the first without Global),
// offsets holding 2 * (groupCount + 1) entries. Returns false when matching
// failed for another reason than running out of matches.
template <typename OnMatch>
bool ForEachMatch(const CompiledPattern& p, std::string_view subject, OnMatch onMatch) {
  const size_t pairs = static_cast<size_t>(p.groupCount) + 1;
  std::vector<size_t> offsets(2 * pairs);
  size_t start = 0;
  while (start <= subject.size()) {
    const int rc = pcre2_match(p.code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                               start, PCRE2_NO_UTF_CHECK, p.data, p.context);
    if (rc == PCRE2_ERROR_NOMATCH) return true;
    if (rc <= 0) return false;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(p.data);
    for (size_t k = 0; k < 2 * pairs; ++k) {
      offsets[k] = k < 2 * static_cast<size_t>(rc) ? ov[k] : kUnsetOffset;
    }
    onMatch(offsets.data());
    if (!p.global) return true;
    // \K can end a match before its start; never search the same place twice.
    const size_t from = offsets[0] < start ? start : offsets[0];
    start = NextStart(subject, from, offsets[1] < from ? from : offsets[1]);
  }
  return true;
}

// The matches of one execute: the decoded subject and the offset pairs.
struct MatchSet final {
  std::string subject;
  std::vector<size_t> offsets;
  int groupCount = 0;

  std::string text(int match, int group) const {
    const size_t k = 2 * (static_cast<size_t>(match) * (groupCount + 1) + group);
    const size_t start = offsets[k];
    const size_t end = offsets[k + 1];
    if (start == kUnsetOffset || end < start) return std::string();
    return Utf8ToLocal(std::string_view(subject).substr(start, end - start));
  }
};

}  // namespace

struct PatternMatcher::State {
  std::string pattern;
  std::shared_ptr<CompiledPattern> compiled;  // empty when the pattern was rejected
  std::shared_ptr<const MatchSet> matches;
  int count = 0;
};

PatternMatcher::PatternMatcher() : state_(std::make_shared<State>()) {}
PatternMatcher::~PatternMatcher() = default;
PatternMatcher::PatternMatcher(const PatternMatcher& other)
    : state_(std::make_shared<State>(*other.state_)) {}

PatternMatcher& PatternMatcher::operator=(const PatternMatcher& other) {
  if (this != &other) *state_ = *other.state_;
  return *this;
}

bool PatternMatcher::create(const std::string& pattern, bool ignoreCase, bool multiline,
                            bool global) {
  State& s = *state_;
  s.matches.reset();
  s.count = 0;
  s.pattern = pattern;
  s.compiled = CompilePattern(pattern, ignoreCase, multiline, global);
  return true;
}

std::string PatternMatcher::pattern() const { return state_->pattern; }

std::string PatternMatcher::replace(const std::string& subject, const std::string& replacement) {
  const CompiledPattern* p = state_->compiled.get();
  if (p == nullptr) return std::string();
  const std::string text = LocalToUtf8(subject);
  const std::string with = LocalToUtf8(replacement);
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  const bool ok = ForEachMatch(*p, text, [&](const size_t* offsets) {
    if (offsets[0] < copied) return;
    out.append(text, copied, offsets[0] - copied);
    AppendReplacement(with, MatchSpan{text, offsets, p->groupCount}, &out);
    copied = offsets[1] > offsets[0] ? offsets[1] : offsets[0];
  });
  if (!ok) return std::string();
  out.append(text, copied, std::string::npos);
  return Utf8ToLocal(out);
}

int PatternMatcher::execute(const std::string& subject) {
  State& s = *state_;
  s.matches.reset();
  s.count = 0;
  if (s.compiled == nullptr) return 0;
  auto set = std::make_shared<MatchSet>();
  set->subject = LocalToUtf8(subject);
  set->groupCount = s.compiled->groupCount;
  const size_t pairs = static_cast<size_t>(set->groupCount) + 1;
  size_t found = 0;
  // When the engine gives up (its match limit, on a subject built to make it
  // backtrack), the matches found before that point are real: keep them,
  // rather than lose every entry of a list to a malformed tail.
  ForEachMatch(*s.compiled, set->subject, [&](const size_t* offsets) {
    set->offsets.insert(set->offsets.end(), offsets, offsets + 2 * pairs);
    ++found;
  });
  s.matches = std::move(set);
  s.count = static_cast<int>(found);
  return s.count;
}

int PatternMatcher::matchCount() const { return state_->count; }

std::string PatternMatcher::matchValue(int i) const {
  const State& s = *state_;
  if (i < 1 || i > s.count) return std::string();
  return s.matches->text(i - 1, 0);
}

std::string PatternMatcher::subMatch(int i, int j) const {
  const State& s = *state_;
  if (i < 1 || i > s.count || j < 1 || j > s.matches->groupCount) return std::string();
  return s.matches->text(i - 1, j);
}

std::vector<std::string> PatternMatcher::subMatches(int j) const {
  std::vector<std::string> values;
  values.reserve(static_cast<size_t>(state_->count));
  for (int i = 1; i <= state_->count; ++i) values.push_back(subMatch(i, j));
  return values;
}

int PatternMatcher::subMatchCount() const {
  const State& s = *state_;
  return s.count == 0 ? 0 : s.matches->groupCount;
}

}  // namespace qz
