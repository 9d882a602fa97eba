// The start steps shared by the Linux program and qzalbum.exe.
#include "frontend/program_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/secrets.h"
#include "frontend/common_options.h"
#include "frontend/dialect_options.h"
#include "frontend/message_out.h"
#include "frontend/option_table.h"
#include "frontend/settings_defaults.h"
#include "frontend/settings_file.h"
#include "frontend/transfer_options.h"
#include "text/code_page.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

/// The rows --help shows: those of the dialect asked for (--api, else
/// QZALBUM_API), whose --login differs.
const CommandLineSpec& HelpGrammar(const CommandLineSpec& grammar,
                                   const ParsedCommandLine& parsed) {
  if (&grammar != &QzalbumCommandLine()) return grammar;
  std::string dialect = parsed.value("api");
  const char* variable = std::getenv("QZALBUM_API");
  if (dialect.empty() && variable != nullptr) dialect = variable;
  return dialect == "classic" ? ClassicDialectCommandLine() : grammar;
}

}  // namespace

bool PrepareStart(const CommandLineSpec& grammar, const char* version, ParsedCommandLine* parsed,
                  EngineOptions* options, int* exitStatus) {
  if (parsed->has("help")) {
    WriteMessage(stdout, HelpText(HelpGrammar(grammar, *parsed), parsed->subcommand));
    return Stop(kExitOk, exitStatus);
  }
  if (parsed->has("version")) {
    WriteMessage(stdout, std::string("qzalbum ") + version + "\n");
    return Stop(kExitOk, exitStatus);
  }
  std::string err;
  if (!ApplyChosenSettings(grammar, parsed, &err)) {
    WriteMessage(stderr, "qzalbum: " + TerminalText(err) + "\n");  // may quote the file
    return Stop(kExitUsage, exitStatus);
  }
  if (parsed->subcommand == kWindowCommand && !parsed->operands.empty())
    return Stop(ReportUsageError(parsed->subcommand, "unexpected argument " + parsed->operands[0]),
                exitStatus);
  int threads = 0;
  if (!ReadThreadCount(*parsed, &threads, exitStatus)) return false;
  ApplyConnectionOptions(*parsed, options);
  if (!ApplyTransferOptions(*parsed, options, exitStatus)) return false;
  return ApplyDialectOptions(*parsed, options, exitStatus);
}

bool CheckStartLogin(const Engine& engine, const ParsedCommandLine& parsed, int* exitStatus) {
  const LoginResult login = engine.startLogin();
  if (login.outcome != LoginOutcome::kFailed) return true;
  // The file was read: its name is a name, and the problem names no value.
  WriteMessage(stderr, "qzalbum: cannot log in with the cookies of " +
                           TerminalText(parsed.value("cookies")) + ": " +
                           TerminalText(login.problem) + "\n");
  return Stop(kExitFailed, exitStatus);
}

std::unique_ptr<Engine> StartEngine(const CommandLineSpec& grammar, const char* version,
                                    ParsedCommandLine* parsed, const KillPlan& killAt,
                                    int* exitStatus) {
  EngineOptions options;
  if (!PrepareStart(grammar, version, parsed, &options, exitStatus)) return nullptr;
  options.killAt = killAt;
  auto engine = std::make_unique<Engine>(options);
  WipeText(&options.cookies);
  if (!CheckStartLogin(*engine, *parsed, exitStatus)) return nullptr;
  return engine;
}

void ShowStartLogin(const Engine& engine, EngineEvents& window) {
  if (!engine.loggedInAccount().empty()) window.setStatus(kStatusLogin, LocalText("已登录"));
}

KillPlan KillPlanFromEnvironment() {
  KillPlan plan;
  const char* text = std::getenv("QZALBUM_KILL_AT");
  const char* colon = text == nullptr ? nullptr : std::strrchr(text, ':');
  if (colon == nullptr) return plan;
  plan.name.assign(text, colon);
  plan.count = std::strtol(colon + 1, nullptr, 10);
  return plan;
}

}  // namespace qz
