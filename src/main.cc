// qzalbum: the headless front end with a subcommand; without one it hands
// over to the window program, so the command line never loads Qt.
#include <string>

#include "cli/album_answers.h"
#include "cli/cli.h"
#include "engine/engine.h"
#include "engine/secrets.h"
#include "frontend/option_table.h"
#include "frontend/program_start.h"
#include "window_program.h"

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
  qz::Engine engine(options);
  qz::WipeText(&options.cookies);
  if (!qz::CheckStartLogin(engine, parsed, &status)) return status;
  return qz::RunCli(engine, parsed);
}
