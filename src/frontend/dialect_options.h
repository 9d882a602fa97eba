// --api and --cookies, for the window and the headless front end alike.
#pragma once

#include "frontend/option_parser.h"

namespace qz {

class WebSession;

/// Chooses web's dialect (--api, else QZALBUM_API, else current) and logs
/// in with --cookies FILE. Call after the connection options, before other
/// threads run. Returns -1 to go on, or the exit status after a message on
/// stderr (2 for a bad --api, 1 for cookies that cannot be used).
int ApplyDialectOptions(WebSession& web, const ParsedCommandLine& parsed);

}  // namespace qz
