// Compiling a script-language pattern for PCRE2 (UTF, JIT where available).
#include "facilities/compiled_pattern.h"

#include "facilities/pattern_dialect.h"
#include "facilities/pattern_replacement.h"
#include "pool/thread_owned.h"
#include "text/code_page.h"

namespace qz {
namespace {

static_assert(PCRE2_UNSET == kUnsetOffset, "unset groups share one marker");

// One JIT stack per thread, handed to every match of that thread. Lazy runs
// over single characters need none; nested groups over long texts do.
pcre2_jit_stack* ThreadJitStack(void*) {
  struct Holder {
    pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
    ~Holder() { pcre2_jit_stack_free(stack); }
  };
  return ThreadOwned<Holder>().stack;
}

// Options that give PCRE2 the script language's matching rules: "$" without
// Multiline only at the very end, "^" with Multiline also after a final line
// feed, unset groups match empty in back references, [] and [^] as classes,
// \uHHHH escapes. The dot refuses only a line feed (the newline is LF).
uint32_t CompileOptions(bool ignoreCase, bool multiline) {
  uint32_t options = PCRE2_UTF | PCRE2_NO_UTF_CHECK | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS |
                     PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX;
  if (ignoreCase) options |= PCRE2_CASELESS;
  if (multiline) options |= PCRE2_MULTILINE;
  return options;
}

}  // namespace

CompiledPattern::~CompiledPattern() {
  pcre2_match_data_free(data);
  pcre2_match_context_free(context);
  pcre2_code_free(code);
}

std::shared_ptr<CompiledPattern> CompilePattern(const std::string& localPattern, bool ignoreCase,
                                                bool multiline, bool global, bool partial) {
  const std::string utf8 = ToPcrePattern(LocalToUtf8(localPattern));
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(cc, PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(),
                                   CompileOptions(ignoreCase, multiline), &error, &errorOffset, cc);
  pcre2_compile_context_free(cc);
  if (code == nullptr) return nullptr;
  auto compiled = std::make_shared<CompiledPattern>();
  compiled->code = code;
  // The interpreter runs when JIT is missing.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | (partial ? PCRE2_JIT_PARTIAL_HARD : 0));
  compiled->context = pcre2_match_context_create(nullptr);
  pcre2_jit_stack_assign(compiled->context, ThreadJitStack, nullptr);
  compiled->data = pcre2_match_data_create_from_pattern(code, nullptr);
  uint32_t groups = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
  compiled->groupCount = static_cast<int>(groups);
  compiled->global = global;
  return compiled;
}

}  // namespace qz
