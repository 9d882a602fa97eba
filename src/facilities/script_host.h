// ScriptHost: the script facility, a JScript-style engine over Duktape.
//
// Runs script text and calls global script functions by name, with texts as
// arguments and results. Texts are local-code-page byte strings; they cross
// into the engine as UTF-16 code units (held by Duktape as CESU-8), so a
// script sees the same character codes as a UTF-16 engine would, and string
// results come back encoded into the local code page.
//
// No operation throws or reports to the user: failures give the empty result
// (empty text, 0, false; Language -1) and leave a status code (lastStatus())
// and, for script failures, a filled ScriptError. A ScriptHost and its copies
// belong to the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz {

/// Status codes of the last call (HRESULT-like; 0 is success).
constexpr std::int32_t kScriptOk = 0;
constexpr std::int32_t kScriptNoEngine = static_cast<std::int32_t>(0x80004003);  // E_POINTER
constexpr std::int32_t kScriptFailed = static_cast<std::int32_t>(0x80020101);    // script error
constexpr std::int32_t kScriptBadLanguage = static_cast<std::int32_t>(0x80070057);

/// The engine's error object: what the last failed script call left.
/// Copies share one error object. Destroying a copy clears that object, as
/// the platform's error wrapper does.
class ScriptError {
 public:
  ScriptError();
  ~ScriptError();
  ScriptError(const ScriptError& other);
  ScriptError& operator=(const ScriptError& other);

  /// Error number; 0 when no error is recorded.
  int Number();
  /// "JScript compilation error" or "JScript runtime error"; empty when none.
  std::string Source();
  /// The engine's message (local code page).
  std::string Description();
  /// The source line that failed, when known.
  std::string Text();
  /// 1-based line of the failure; 0 when unknown.
  int Line();
  /// Forgets the recorded error.
  void Clear();
  /// Status code of the last call through this object.
  std::int32_t lastStatus() const { return status_; }

  struct State;
  /// Takes another error object (shared), dropping the previous one.
  void attach(std::shared_ptr<State> state);

 private:
  std::shared_ptr<State> state_;
  std::int32_t status_ = kScriptOk;
};

class ScriptHost {
 public:
  /// Creates the engine; language starts as "vbs", which this engine does
  /// not run, so Language() reads -1 until JScript is selected.
  ScriptHost();
  ~ScriptHost();
  /// A second host over the same engine, with a copy of the ScriptError.
  ScriptHost(const ScriptHost& other);
  ScriptHost& operator=(const ScriptHost& other);

  /// When set, selects "JScript" (jscript) or "vbs"; then reads the language:
  /// 1 JScript, 0 vbs, -1 anything else or no engine.
  int Language(bool jscript, bool set);
  /// A copy of the owned error object.
  ScriptError Error();
  /// When set, writes the property; then reads it back. Recorded only: the
  /// engine library is built without execution time-outs.
  int Timeout(int value, bool set);
  /// Calls the global function procedure with the arguments up to the first
  /// absent one (at most ten). Empty text when the call fails, the function
  /// does not exist, or the result is not a string.
  std::string Run(const std::string& procedure,
                  const std::vector<std::optional<std::string>>& args = {});
  /// Runs statement as global code; true on success, false when it does not
  /// parse or throws.
  bool ExecuteStatement(const std::string& statement);
  /// Discards every definition and starts a fresh global scope; properties
  /// stay.
  void Reset();
  /// Status code of the last call.
  std::int32_t lastStatus() const { return status_; }

  struct Engine;

 private:
  std::shared_ptr<Engine> engine_;
  ScriptError error_;
  std::int32_t status_ = kScriptOk;
};

}  // namespace qz
