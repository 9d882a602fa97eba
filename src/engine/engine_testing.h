// EngineTesting: a testing seam, for tests only. What a test must reach
// inside an engine and no request or event offers: a fault of the web layer
// raised on demand, and the cookie store of its session. Front ends never
// use it; it is not built into the programs.
#pragma once

#include <string>
#include <vector>

#include "web/cookie_jar.h"

namespace qz {

class Engine;

class EngineTesting {
 public:
  /// Raises a fatal runtime error of the web layer, as a failing call of
  /// its library would, from the calling thread: the front end hears it as
  /// runtimeError(message).
  static void reportRuntimeError(Engine& engine, const std::string& message);
  /// Puts a cookie into the engine's cookie store (for a host of the test's
  /// own, which no cookies.txt of EngineOptions may name).
  static bool addCookie(Engine& engine, const StoredCookie& cookie);
  /// Every cookie in the engine's store.
  static std::vector<StoredCookie> cookies(Engine& engine);
};

}  // namespace qz
