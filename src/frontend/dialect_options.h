// --api and --cookies, for the window and the headless front end alike.
#pragma once

#include "engine/engine_options.h"
#include "frontend/option_parser.h"

namespace qz {

/// Chooses the dialect (--api, else QZALBUM_API, else current) and reads the
/// cookies of --cookies FILE into *options (the engine logs in with them).
/// Cookies the settings file named are left unread for the classic dialect;
/// a --cookies of the command line there is a usage error.
/// True to go on; false, with *exitStatus after a message on stderr (2 for
/// a bad --api, 1 for a cookies file that cannot be read).
bool ApplyDialectOptions(const ParsedCommandLine& parsed, EngineOptions* options,
                         int* exitStatus);

}  // namespace qz
