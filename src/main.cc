// qzalbum: the window without a subcommand, the headless front end with one.
#include <string>

#include "app/app.h"
#include "cli/cli.h"
#include "cli/option_table.h"
#include "cli/program_start.h"
#include "engine/engine.h"

int main(int argc, char** argv) {
  const qz::CommandLineSpec& grammar = qz::QzalbumCommandLine();
  qz::ParsedCommandLine parsed;
  std::string err;
  if (!qz::ParseCommandLine(grammar, argc, argv, &parsed, &err))
    return qz::ReportUsageError(parsed.subcommand, err);
  qz::Engine engine;
  if (int status = qz::PrepareStart(grammar, QZ_VERSION, &parsed, engine.web()); status >= 0)
    return status;
  if (parsed.subcommand == qz::kWindowCommand) return qz::RunWindow(engine, argv[0], parsed);
  return qz::RunCli(engine, parsed);
}
