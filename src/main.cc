// qzalbum: the headless front end with a subcommand; without one it hands
// over to the window program, so the command line never loads Qt.
//
// Built with QZ_TEST_SEAMS it is qzalbum-seams, the program as the crash
// tests run it: QZALBUM_KILL_AT=NAME:N ends it at the N-th pass through the
// kill point NAME, as kill -9 would. The program users get reads no such
// variable.
#include <string>

#include "cli/album_answers.h"
#include "cli/cli.h"
#include "engine/engine.h"
#include "engine/secrets.h"
#include "frontend/option_table.h"
#include "frontend/program_start.h"
#include "window_program.h"

#ifdef QZ_TEST_SEAMS
#include <cstdlib>
#include <cstring>

namespace {

/// QZALBUM_KILL_AT ("NAME:N", split at the last colon); none when unset or
/// without a colon.
qz::KillPlan KillPlanFromEnvironment() {
  qz::KillPlan plan;
  const char* text = std::getenv("QZALBUM_KILL_AT");
  const char* colon = text == nullptr ? nullptr : std::strrchr(text, ':');
  if (colon == nullptr) return plan;
  plan.name.assign(text, colon);
  plan.count = std::strtol(colon + 1, nullptr, 10);
  return plan;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  const qz::CommandLineSpec& grammar = qz::QzalbumCommandLine();
  qz::ParsedCommandLine parsed;
  std::string err;
  if (!qz::ParseCommandLine(grammar, argc, argv, &parsed, &err))
    return qz::ReportUsageError(parsed.subcommand, err);
  // The process list no longer shows the answers of locked albums.
  qz::HideAnswerArguments(argc, argv);
  const bool answersAtOnce = parsed.has("help") || parsed.has("version");
  if (parsed.subcommand == qz::kWindowCommand && !answersAtOnce)
    return qz::StartWindowProgram(argv);
  qz::EngineOptions options;
  int status = qz::kExitOk;
  if (!qz::PrepareStart(grammar, QZ_VERSION, &parsed, &options, &status)) return status;
#ifdef QZ_TEST_SEAMS
  options.killAt = KillPlanFromEnvironment();
#endif
  qz::Engine engine(options);
  qz::WipeText(&options.cookies);
  if (!qz::CheckStartLogin(engine, parsed, &status)) return status;
  return qz::RunCli(engine, parsed);
}
