// A pattern compiled by PCRE2 with the script language's matching rules,
// shared by the whole-text matcher and the matcher of texts that arrive in
// pieces. Facility-internal: callers outside facilities use PatternMatcher
// or StreamPattern.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>

namespace qz {

/// The compiled pattern with its match context and reusable match data.
struct CompiledPattern final {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_match_data* data = nullptr;
  int groupCount = 0;
  bool global = true;

  ~CompiledPattern();
};

/// Compiles a local-code-page pattern of the script-language dialect; null
/// when the engine rejects it. partial: also ready for PCRE2_PARTIAL_HARD.
std::shared_ptr<CompiledPattern> CompilePattern(const std::string& localPattern, bool ignoreCase,
                                                bool multiline, bool global, bool partial = false);

}  // namespace qz
