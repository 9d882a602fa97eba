// What the command line of every front end checks and applies alike: the
// exit statuses, the usage error, the connection options, the thread count.
#pragma once

#include <string>

#include "frontend/option_parser.h"

namespace qz {

struct EngineOptions;

/// Exit status of the program. The start steps of the front ends return
/// true to go on, or false with the exit status the program ends with
/// (after their message).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

/// Prints "qzalbum: message" and the usage of the subcommand row on
/// stderr; returns kExitUsage.
int ReportUsageError(int subcommand, const std::string& message);

/// QZALBUM_SERVICE, then --service, and --proxy into *options.
void ApplyConnectionOptions(const ParsedCommandLine& parsed, EngineOptions* options);

/// Reads --threads into *threads, leaving it when absent. False, with
/// *exitStatus kExitUsage after the message, for a count outside 1 to the
/// bound.
bool ReadThreadCount(const ParsedCommandLine& parsed, int* threads, int* exitStatus);

/// The way a start step stops the program: *exitStatus = status; false.
bool Stop(int status, int* exitStatus);

}  // namespace qz
