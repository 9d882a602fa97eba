// qzalbum: the window without a subcommand, the headless front end with one.
#include <string>

#include "app/app.h"
#include "cli/cli.h"
#include "cli/option_table.h"
#include "cli/program_start.h"
#include "engine/engine.h"
#include "web/process_web_session.h"

int main(int argc, char** argv) {
  const qz::CommandLineSpec& grammar = qz::QzalbumCommandLine();
  qz::ParsedCommandLine parsed;
  std::string err;
  if (!qz::ParseCommandLine(grammar, argc, argv, &parsed, &err))
    return qz::ReportUsageError(parsed.subcommand, err);
  // Over the process's web session while the login still takes that one.
  qz::Engine engine(qz::ProcessWebSession());
  if (int status = qz::PrepareStart(grammar, QZ_VERSION, &parsed, engine.web()); status >= 0)
    return status;
  if (parsed.subcommand == qz::kWindowCommand) return qz::RunWindow(engine, argv[0], parsed);
  return qz::RunCli(engine, parsed);
}
