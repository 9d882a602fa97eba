// Pattern rewriting from the script-language dialect to PCRE2.
#include "facilities/pattern_dialect.h"

namespace qz {
namespace {

// The script language's white space, as items of a PCRE2 class, and its
// complement over all code points. Non-ASCII end points are written as UTF-8
// characters (PCRE2_ALT_BSUX leaves \x to exactly two hex digits).
constexpr std::string_view kSpaceItems =
    "\\x09-\\x0d\\x20\\xa0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff";
constexpr std::string_view kNonSpaceItems =
    "\\x00-\\x08\\x0e-\\x1f\\x21-\\x9f\\xa1-\u167f\u1681-\u1fff\u200b-\u2027"
    "\u202a-\u202e\u2030-\u205e\u2060-\u2fff\u3001-\ufefe\uff00-\U0010ffff";

bool StartsWith(std::string_view s, size_t at, std::string_view prefix) {
  return s.substr(at, prefix.size()) == prefix;
}

// The class escape \s or \S, inside a class or standing alone.
void AppendSpaceClass(bool negated, bool inClass, std::string* out) {
  if (!inClass) out->push_back('[');
  out->append(negated ? kNonSpaceItems : kSpaceItems);
  if (!inClass) out->push_back(']');
}

}  // namespace

std::string ToPcrePattern(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 32);
  bool inClass = false;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (!inClass && (StartsWith(pattern, i, "[\\s\\S]") || StartsWith(pattern, i, "[\\S\\s]"))) {
      out.append("[^]");
      i += 6;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      const char next = pattern[i + 1];
      if (next == 's' || next == 'S') {
        AppendSpaceClass(next == 'S', inClass, &out);
      } else {
        out.append(pattern.substr(i, 2));
      }
      i += 2;
    } else if (c == '[' && !inClass) {
      // A ']' right after '[' or '[^' closes the class (an empty class).
      inClass = true;
      out.push_back(c);
      ++i;
      if (i < pattern.size() && pattern[i] == '^') {
        out.push_back('^');
        ++i;
      }
    } else {
      if (c == ']') inClass = false;
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace qz
