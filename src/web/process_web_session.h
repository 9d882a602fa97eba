// The web session of the running program, for the code above the web layer.
//
// Transitional: it stands until the engine owns the web session and hands it
// to whoever needs it; then this function goes. Nothing in src/web/ itself
// calls it, and new code should take a WebSession& instead.
#pragma once

#include "web/web_session.h"

namespace qz {

/// The one web session of the process, made on first use and never freed
/// (worker threads may still end after main returns).
WebSession& ProcessWebSession();

}  // namespace qz
