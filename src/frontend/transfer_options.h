// How hard and how fast the transfers go: --limit-rate, --retries,
// --timeout, and where they are written down: --log.
#pragma once

#include <string>

#include "frontend/option_parser.h"

namespace qz {

struct EngineOptions;

/// "RATE" of --limit-rate: bytes a second, a number with an optional
/// fraction and an optional k/K (1024) or m/M (1024²) or g/G (1024³)
/// suffix. False for anything else or for a rate below one byte a second.
bool ParseByteRate(const std::string& text, long long* bytesPerSecond);

/// Reads the four options into *options. False, with *exitStatus after the
/// message, for a value out of bounds (a usage error) or a log file that
/// cannot be opened (a failure).
bool ApplyTransferOptions(const ParsedCommandLine& parsed, EngineOptions* options,
                          int* exitStatus);

}  // namespace qz
