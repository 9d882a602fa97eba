// The start steps shared by the Linux program and qzalbum.exe.
#include "frontend/program_start.h"

#include <cstdio>
#include <string>

#include "frontend/common_options.h"
#include "frontend/dialect_options.h"
#include "frontend/option_table.h"
#include "frontend/settings_defaults.h"
#include "frontend/settings_file.h"

namespace qz {

int PrepareStart(const CommandLineSpec& grammar, const char* version, ParsedCommandLine* parsed,
                 EngineOptions* options) {
  if (parsed->has("help")) {
    std::fputs(HelpText(grammar, parsed->subcommand).c_str(), stdout);
    return kExitOk;
  }
  if (parsed->has("version")) {
    std::printf("qzalbum %s\n", version);
    return kExitOk;
  }
  std::string err;
  if (!ApplySettingsFile(grammar, SettingsFilePath(), parsed, &err)) {
    std::fprintf(stderr, "qzalbum: %s\n", err.c_str());
    return kExitUsage;
  }
  if (parsed->subcommand == kWindowCommand && !parsed->operands.empty())
    return ReportUsageError(parsed->subcommand, "unexpected argument " + parsed->operands[0]);
  int threads = 0;
  if (int status = ReadThreadCount(*parsed, &threads); status >= 0) return status;
  ApplyConnectionOptions(*parsed, options);
  return ApplyDialectOptions(*parsed, options);
}

int CheckStartLogin(const Engine& engine, const ParsedCommandLine& parsed) {
  const LoginResult login = engine.startLogin();
  if (login.outcome != LoginOutcome::kFailed) return -1;
  std::fprintf(stderr, "qzalbum: cookies of %s cannot be used: %s\n",
               parsed.value("cookies").c_str(), login.problem.c_str());
  return kExitFailed;
}

}  // namespace qz
