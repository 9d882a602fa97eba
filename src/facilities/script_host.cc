// ScriptHost over Duktape: the engine, text crossing (local code page <->
// UTF-16 <-> CESU-8) and the error object.
#include "facilities/script_host.h"

#include <duktape.h>
#include <string.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "facilities/erase_secret.h"
#include "text/code_page.h"

namespace qz {

struct ScriptError::State {
  int number = 0;
  std::string source;
  std::string description;
  std::string text;
  int line = 0;
};

struct ScriptHost::Engine {
  duk_context* ctx = nullptr;
  std::string language;  // "JScript", or empty when none is selected
  int timeout = 10000;
  int state = 0;
  bool allowUI = true;
  int sitehWnd = 0;
  std::shared_ptr<ScriptError::State> error = std::make_shared<ScriptError::State>();

  ~Engine() {
    if (ctx != nullptr) duk_destroy_heap(ctx);
  }
};

namespace {

constexpr std::string_view kJScript = "JScript";
constexpr std::string_view kVbs = "vbs";
constexpr int kMaxRunArguments = 10;

// The heap's allocator wipes every block it gives back, so passwords that
// passed through the engine do not outlive the heap in freed memory. Each
// block carries its size in a header aligned like any allocation.
constexpr size_t kHeader = alignof(std::max_align_t);

void* HeapAlloc(void*, duk_size_t size) {
  if (size > SIZE_MAX - kHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (block == nullptr) return nullptr;
  memcpy(block, &size, sizeof size);
  return block + kHeader;
}

size_t BlockSize(void* ptr) {
  size_t size;
  memcpy(&size, static_cast<unsigned char*>(ptr) - kHeader, sizeof size);
  return size;
}

void HeapFree(void*, void* ptr) {
  if (ptr == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(ptr) - kHeader;
  EraseSecret(block, kHeader + BlockSize(ptr));
  std::free(block);
}

void* HeapRealloc(void* udata, void* ptr, duk_size_t size) {
  if (ptr == nullptr) return HeapAlloc(udata, size);
  if (size == 0) {
    HeapFree(udata, ptr);
    return nullptr;
  }
  void* fresh = HeapAlloc(udata, size);
  if (fresh == nullptr) return nullptr;  // the old block stays valid
  memcpy(fresh, ptr, std::min(size, BlockSize(ptr)));
  HeapFree(udata, ptr);
  return fresh;
}

void HeapFatal(void*, const char*) { std::abort(); }

duk_context* NewHeap() {
  return duk_create_heap(HeapAlloc, HeapRealloc, HeapFree, nullptr, HeapFatal);
}

void AppendCesu8(std::string& out, char16_t unit) {
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

// Local text -> CESU-8: each UTF-16 unit, surrogates included, on its own.
std::string LocalToCesu8(const std::string& local) {
  std::u16string units = LocalToUtf16(local);
  std::string out;
  out.reserve(units.size() * 3);
  for (char16_t unit : units) AppendCesu8(out, unit);
  WipeText(&units);
  return out;
}

// Length of the sequence led by b, 0 for a byte that cannot lead one.
size_t SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

// CESU-8 (or UTF-8 for code points above U+FFFF) -> UTF-16 units; a broken
// sequence gives U+FFFD.
std::u16string Cesu8ToUtf16(std::string_view in) {
  std::u16string out;
  size_t i = 0;
  while (i < in.size()) {
    unsigned char b = in[i];
    size_t n = SequenceLength(b);
    bool ok = n != 0 && i + n <= in.size();
    for (size_t k = 1; ok && k < n; ++k) ok = (in[i + k] & 0xC0) == 0x80;
    if (!ok) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (in[i + k] & 0x3F);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

std::string StackStringToLocal(duk_context* ctx, duk_idx_t idx) {
  duk_size_t len = 0;
  const char* s = duk_get_lstring(ctx, idx, &len);
  if (s == nullptr) return {};
  std::u16string units = Cesu8ToUtf16(std::string_view(s, len));
  std::string local = Utf16ToLocal(units);
  WipeText(&units);
  return local;
}

std::string LineOf(const std::string& code, int line) {
  size_t begin = 0;
  for (int i = 1; i < line && begin != std::string::npos; ++i) {
    begin = code.find('\n', begin);
    if (begin != std::string::npos) ++begin;
  }
  if (begin == std::string::npos || line < 1) return {};
  size_t end = code.find_first_of("\r\n", begin);
  return code.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// What a protected step does inside duk_safe_call, with its inputs.
struct Call {
  enum Kind { kProgram, kEval, kFunction } kind;
  std::string code;               // CESU-8: source text, or the function name
  std::vector<std::string> args;  // CESU-8 arguments of kFunction
  bool compiled = false;          // set once the source compiled (tells the error kind)
};

duk_ret_t RunProtected(duk_context* ctx, void* udata) {
  Call* call = static_cast<Call*>(udata);
  if (call->kind == Call::kFunction) {
    duk_push_global_object(ctx);
    duk_push_lstring(ctx, call->code.data(), call->code.size());
    duk_get_prop(ctx, -2);
    call->compiled = true;
    if (!duk_is_callable(ctx, -1)) {
      return duk_error(ctx, DUK_ERR_TYPE_ERROR, "procedure not found");
    }
    for (const std::string& arg : call->args) duk_push_lstring(ctx, arg.data(), arg.size());
    duk_call(ctx, static_cast<duk_idx_t>(call->args.size()));
    return 1;
  }
  duk_push_string(ctx, "script");
  duk_uint_t flags = call->kind == Call::kEval ? DUK_COMPILE_EVAL : 0;
  duk_compile_lstring_filename(ctx, flags, call->code.data(), call->code.size());
  call->compiled = true;
  duk_call(ctx, 0);
  return 1;
}

}  // namespace

// ---- ScriptError ----

ScriptError::ScriptError() = default;

ScriptError::~ScriptError() {
  if (state_) Clear();
}

ScriptError::ScriptError(const ScriptError& other) : state_(other.state_) {}

ScriptError& ScriptError::operator=(const ScriptError& other) {
  attach(other.state_);
  return *this;
}

void ScriptError::attach(std::shared_ptr<State> state) {
  state_ = std::move(state);
  status_ = kScriptOk;
}

int ScriptError::Number() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return state_ ? state_->number : 0;
}

std::string ScriptError::Source() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return state_ ? state_->source : std::string();
}

std::string ScriptError::Description() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return state_ ? state_->description : std::string();
}

std::string ScriptError::Text() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return state_ ? state_->text : std::string();
}

int ScriptError::Line() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return state_ ? state_->line : 0;
}

int ScriptError::Column() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return 0;
}

void ScriptError::Clear() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  if (state_) *state_ = State();
}

std::string ScriptError::HelpFile() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return {};
}

int ScriptError::HelpContext() {
  status_ = state_ ? kScriptOk : kScriptNoEngine;
  return 0;
}

// ---- ScriptHost ----

namespace {

// Runs one protected call; on failure fills the error object from the value
// thrown. Leaves the result (or error) on the stack top; returns success.
bool Protected(ScriptHost::Engine& e, Call& call, const std::string& localCode) {
  if (duk_safe_call(e.ctx, RunProtected, &call, 0, 1) == DUK_EXEC_SUCCESS) return true;
  ScriptError::State& err = *e.error;
  err = ScriptError::State();
  err.number = static_cast<int>(duk_get_error_code(e.ctx, -1));
  err.source = call.compiled ? "JScript runtime error" : "JScript compilation error";
  if (duk_is_error(e.ctx, -1)) {
    duk_get_prop_string(e.ctx, -1, "message");
    err.description = StackStringToLocal(e.ctx, -1);
    duk_pop(e.ctx);
    duk_get_prop_string(e.ctx, -1, "lineNumber");
    err.line = duk_is_number(e.ctx, -1) ? duk_get_int(e.ctx, -1) : 0;
    duk_pop(e.ctx);
  } else {
    duk_safe_to_string(e.ctx, -1);
    err.description = StackStringToLocal(e.ctx, -1);
  }
  if (!call.compiled) err.text = LineOf(localCode, err.line);
  return false;
}

}  // namespace

ScriptHost::ScriptHost() {
  auto engine = std::make_shared<Engine>();
  engine->ctx = NewHeap();
  if (engine->ctx == nullptr) {
    status_ = kScriptNoEngine;
    return;
  }
  engine_ = std::move(engine);
  error_.attach(engine_->error);
  Language(false, true);  // the platform control starts on "vbs"
}

ScriptHost::~ScriptHost() = default;

ScriptHost::ScriptHost(const ScriptHost& other)
    : engine_(other.engine_), error_(other.error_), status_(other.status_) {}

ScriptHost& ScriptHost::operator=(const ScriptHost& other) {
  engine_ = other.engine_;
  error_ = other.error_;
  status_ = other.status_;
  return *this;
}

int ScriptHost::Language(bool jscript, bool set) {
  if (!engine_) {
    status_ = kScriptNoEngine;
    return -1;
  }
  status_ = kScriptOk;
  if (set) {
    // Only JScript runs here; asking for "vbs" leaves no language selected.
    engine_->language = jscript ? std::string(kJScript) : std::string();
    if (!jscript) status_ = kScriptBadLanguage;
  }
  if (engine_->language == kJScript) return 1;
  if (engine_->language == kVbs) return 0;
  return -1;
}

ScriptError ScriptHost::Error() { return error_; }

namespace {

template <typename T>
T Property(ScriptHost::Engine* e, T ScriptHost::Engine::*member, T value, bool set,
           std::int32_t* status) {
  if (e == nullptr) {
    *status = kScriptNoEngine;
    return T();
  }
  *status = kScriptOk;
  if (set) e->*member = value;
  return e->*member;
}

}  // namespace

int ScriptHost::Timeout(int value, bool set) {
  return Property(engine_.get(), &Engine::timeout, value, set, &status_);
}

int ScriptHost::State(int value, bool set) {
  return Property(engine_.get(), &Engine::state, value, set, &status_);
}

bool ScriptHost::AllowUI(bool value, bool set) {
  return Property(engine_.get(), &Engine::allowUI, value, set, &status_);
}

int ScriptHost::SitehWnd(int value, bool set) {
  return Property(engine_.get(), &Engine::sitehWnd, value, set, &status_);
}

void ScriptHost::AddCode(const std::string& code) { ExecuteStatement(code); }

bool ScriptHost::ExecuteStatement(const std::string& statement) {
  if (!engine_ || engine_->language != kJScript) {
    status_ = engine_ ? kScriptBadLanguage : kScriptNoEngine;
    return false;
  }
  Call call{Call::kProgram, LocalToCesu8(statement), {}};
  bool ok = Protected(*engine_, call, statement);
  duk_pop(engine_->ctx);
  WipeText(&call.code);
  status_ = ok ? kScriptOk : kScriptFailed;
  return ok;
}

std::string ScriptHost::Eval(const std::string& expression) {
  if (!engine_ || engine_->language != kJScript) {
    status_ = engine_ ? kScriptBadLanguage : kScriptNoEngine;
    return {};
  }
  Call call{Call::kEval, LocalToCesu8(expression), {}};
  bool ok = Protected(*engine_, call, expression);
  std::string result =
      ok && duk_is_string(engine_->ctx, -1) ? StackStringToLocal(engine_->ctx, -1) : std::string();
  duk_pop(engine_->ctx);
  WipeText(&call.code);
  status_ = ok ? kScriptOk : kScriptFailed;
  return result;
}

std::string ScriptHost::Run(const std::string& procedure,
                            const std::vector<std::optional<std::string>>& args) {
  if (!engine_ || engine_->language != kJScript) {
    status_ = engine_ ? kScriptBadLanguage : kScriptNoEngine;
    return {};
  }
  Call call{Call::kFunction, LocalToCesu8(procedure), {}};
  for (const auto& arg : args) {
    if (!arg || call.args.size() == kMaxRunArguments) break;
    call.args.push_back(LocalToCesu8(*arg));
  }
  bool ok = Protected(*engine_, call, procedure);
  std::string result =
      ok && duk_is_string(engine_->ctx, -1) ? StackStringToLocal(engine_->ctx, -1) : std::string();
  duk_pop(engine_->ctx);
  for (std::string& arg : call.args) WipeText(&arg);
  status_ = ok ? kScriptOk : kScriptFailed;
  return result;
}

void ScriptHost::Reset() {
  if (!engine_) {
    status_ = kScriptNoEngine;
    return;
  }
  duk_context* fresh = NewHeap();
  if (fresh == nullptr) {
    status_ = kScriptNoEngine;
    return;
  }
  duk_destroy_heap(engine_->ctx);
  engine_->ctx = fresh;
  *engine_->error = ScriptError::State();
  status_ = kScriptOk;
}

}  // namespace qz
