// The testing seam of the engine.
#include "engine/engine_testing.h"

#include "engine/engine.h"
#include "engine/engine_parts.h"

namespace qz {

void EngineTesting::reportRuntimeError(Engine& engine, const std::string& message) {
  engine.parts_->web.reportRuntimeError(message);
}

bool EngineTesting::addCookie(Engine& engine, const StoredCookie& cookie) {
  return qz::AddCookie(engine.parts_->web, cookie);
}

std::vector<StoredCookie> EngineTesting::cookies(Engine& engine) {
  return StoredCookies(engine.parts_->web);
}

}  // namespace qz
