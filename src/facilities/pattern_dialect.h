// The script-language (JavaScript / VBScript) regular-expression dialect
// rewritten for PCRE2, for the parts where the two differ in syntax.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// Rewrites a UTF-8 script-language pattern into an equivalent PCRE2 pattern
/// (compiled with PCRE2_UTF, PCRE2_ALT_BSUX and PCRE2_ALLOW_EMPTY_CLASS):
/// \s and \S become the script language's white-space set (ASCII white
/// space plus U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F,
/// U+205F, U+3000, U+FEFF) and its complement, in and out of classes; the
/// any-character class [\s\S] becomes PCRE2's [^]. Everything else is kept.
std::string ToPcrePattern(std::string_view pattern);

}  // namespace qz
