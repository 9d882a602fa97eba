// ReportUsageError, ApplyConnectionOptions and ReadThreadCount.
#include "frontend/common_options.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine_options.h"
#include "frontend/message_out.h"
#include "frontend/option_table.h"
#include "frontend/thread_count_text.h"
#include "text/terminal_text.h"
#include "ui/engine_requests.h"

namespace qz {
namespace {

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool ReadThreadCount(const ParsedCommandLine& parsed, int* threads, int* exitStatus) {
  if (!parsed.has("threads")) return true;
  const std::string text = parsed.value("threads");
  if (IsDigits(text)) *threads = ParseThreadCount(text);
  if (IsDigits(text) && *threads >= 1 && *threads <= kThreadCountBound) return true;
  return Stop(ReportUsageError(parsed.subcommand, "--threads needs a number from 1 to " +
                                                      std::to_string(kThreadCountBound)),
              exitStatus);
}

bool Stop(int status, int* exitStatus) {
  *exitStatus = status;
  return false;
}

int ReportUsageError(int subcommand, const std::string& message) {
  const CommandLineSpec& grammar = QzalbumCommandLine();
  // The message may quote a settings file or the command line.
  WriteMessage(stderr, "qzalbum: " + TerminalText(message) + "\n" +
                           UsageText(grammar, subcommand) + "Run 'qzalbum" +
                           (subcommand == 0 ? "" : " ") + grammar.subcommands[subcommand].name +
                           " --help' for more.\n");
  return kExitUsage;
}

void ApplyConnectionOptions(const ParsedCommandLine& parsed, EngineOptions* options) {
  const char* service = std::getenv("QZALBUM_SERVICE");
  if (service != nullptr && *service != '\0') options->service = service;
  if (!parsed.value("service").empty()) options->service = parsed.value("service");
  options->proxy = parsed.value("proxy");
}

}  // namespace qz
