// qzalbum: the window without a subcommand, the headless front end with one.
#include <cstdio>

#include "app/app.h"
#include "cli/cli.h"
#include "cli/dialect_options.h"
#include "cli/option_table.h"
#include "cli/settings_defaults.h"
#include "settings/settings_file.h"

int main(int argc, char** argv) {
  const qz::CommandLineSpec& grammar = qz::QzalbumCommandLine();
  qz::ParsedCommandLine parsed;
  std::string err;
  if (!qz::ParseCommandLine(grammar, argc, argv, &parsed, &err))
    return qz::ReportUsageError(parsed.subcommand, err);
  if (parsed.has("help")) {
    std::fputs(qz::HelpText(grammar, parsed.subcommand).c_str(), stdout);
    return qz::kExitOk;
  }
  if (parsed.has("version")) {
    std::printf("qzalbum %s\n", QZ_VERSION);
    return qz::kExitOk;
  }
  if (!qz::ApplySettingsFile(grammar, qz::SettingsFilePath(), &parsed, &err)) {
    std::fprintf(stderr, "qzalbum: %s\n", err.c_str());
    return qz::kExitUsage;
  }
  if (parsed.subcommand == qz::kWindowCommand && !parsed.operands.empty())
    return qz::ReportUsageError(parsed.subcommand, "unexpected argument " + parsed.operands[0]);
  int threads = 0;
  if (int status = qz::ReadThreadCount(parsed, &threads); status >= 0) return status;
  qz::ApplyConnectionOptions(parsed);
  if (int status = qz::ApplyDialectOptions(parsed); status >= 0) return status;
  if (parsed.subcommand == qz::kWindowCommand) return qz::RunWindow(argv[0], parsed);
  return qz::RunCli(parsed);
}
