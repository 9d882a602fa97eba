// What every front end of qzalbum does between parsing its command line and
// opening the window or running a subcommand.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "frontend/option_parser.h"

namespace qz {

/// Answers --help and --version, applies the settings file beneath the
/// options, refuses stray operands of the window and a thread count out of
/// bounds, and fills *options with the connections, the dialect and the
/// cookies asked for. True to go on; false, with *exitStatus, after printing
/// what ended the program.
bool PrepareStart(const CommandLineSpec& grammar, const char* version, ParsedCommandLine* parsed,
                  EngineOptions* options, int* exitStatus);

/// After the engine is made: false, with *exitStatus kExitFailed after the
/// message, when the --cookies login failed.
bool CheckStartLogin(const Engine& engine, const ParsedCommandLine& parsed, int* exitStatus);

/// The start of every program: PrepareStart, the engine of its options
/// (killAt: the tests' kill point; none for users), its --cookies login.
/// Null, with *exitStatus, when the program ends here.
std::unique_ptr<Engine> StartEngine(const CommandLineSpec& grammar, const char* version,
                                    ParsedCommandLine* parsed, const KillPlan& killAt,
                                    int* exitStatus);

/// What a window shows of the start's login: "已登录" in status part 0 when
/// the engine is logged in already (by --cookies).
void ShowStartLogin(const Engine& engine, EngineEvents& window);

/// QZALBUM_KILL_AT ("NAME:N", split at the last colon); none when unset or
/// without a colon. Only the tests' build of the program (qzalbum-seams)
/// calls it.
KillPlan KillPlanFromEnvironment();

}  // namespace qz
