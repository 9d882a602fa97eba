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
#include "cli/console.h"
#include "engine/engine.h"
#include "frontend/message_out.h"
#include "frontend/option_table.h"
#include "frontend/program_start.h"
#include "window_program.h"

int main(int argc, char** argv) {
  // The start steps' texts go out as the command line's do.
  qz::SetMessageWriter(qz::WriteText);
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
  qz::KillPlan killAt;
#ifdef QZ_TEST_SEAMS
  killAt = qz::KillPlanFromEnvironment();
#endif
  int status = qz::kExitOk;
  const auto engine = qz::StartEngine(grammar, QZ_VERSION, &parsed, killAt, &status);
  if (!engine) return qz::StatusAfterOutput(status);
  return qz::StatusAfterOutput(qz::RunCli(*engine, parsed));
}
