// qzalbum-window: the window program the qzalbum command starts when it has
// no subcommand. It parses the same command line again and opens the window.
#include <stdlib.h>
#include <sys/prctl.h>

#include <string>

#include "app/app.h"
#include "app/program_folder.h"
#include "cli/cli.h"
#include "engine/engine.h"
#include "frontend/option_table.h"
#include "frontend/program_start.h"
#include "window_program.h"

int main(int argc, char** argv) {
  // The process keeps the name users know it by (ps, top, killall).
  prctl(PR_SET_NAME, "qzalbum", 0, 0, 0);
  if (const char* command = getenv(qz::kCommandPathVariable)) {
    qz::SetCommandPath(command);
    unsetenv(qz::kCommandPathVariable);  // not handed on to programs the window opens
  }
  const qz::CommandLineSpec& grammar = qz::QzalbumCommandLine();
  qz::ParsedCommandLine parsed;
  std::string err;
  if (!qz::ParseCommandLine(grammar, argc, argv, &parsed, &err))
    return qz::ReportUsageError(parsed.subcommand, err);
  int status = qz::kExitOk;
  const auto engine = qz::StartEngine(grammar, QZ_VERSION, &parsed, qz::KillPlan{}, &status);
  if (!engine) return status;
  if (parsed.subcommand != qz::kWindowCommand) return qz::RunCli(*engine, parsed);
  return qz::RunWindow(*engine, argv[0], parsed);
}
