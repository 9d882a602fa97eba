// The headless front end: qzalbum albums / download.
#pragma once

#include <string>

#include "cli/option_parser.h"

namespace qz {

class Engine;
struct EngineOptions;

/// Exit status of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

/// Prints "qzalbum: message" and the usage of the subcommand row on
/// stderr; returns kExitUsage.
int ReportUsageError(int subcommand, const std::string& message);

/// QZALBUM_SERVICE, then --service, and --proxy into *options.
void ApplyConnectionOptions(const ParsedCommandLine& parsed, EngineOptions* options);

/// Reads --threads into *threads, leaving it when absent. Returns -1 to go
/// on, or kExitUsage after the message for a count outside 1 to the bound.
int ReadThreadCount(const ParsedCommandLine& parsed, int* threads);

/// Runs the subcommand parsed (albums or download) on engine; returns the
/// exit status.
int RunCli(Engine& engine, const ParsedCommandLine& parsed);

}  // namespace qz
