// The process-wide runtime error reporter; the default writes to stderr.
#include "web/runtime_error.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "text/code_page.h"

namespace qz {
namespace {

std::mutex& ReporterMutex() {
  static std::mutex mutex;
  return mutex;
}

RuntimeErrorReporter& Reporter() {
  static RuntimeErrorReporter reporter;
  return reporter;
}

void PrintToStderr(const std::string& message) {
  std::string text = "Runtime Error!\n\n" + LocalToUtf8(message) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void SetRuntimeErrorReporter(RuntimeErrorReporter reporter) {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  Reporter() = std::move(reporter);
}

void ReportRuntimeError(const std::string& message) {
  RuntimeErrorReporter reporter;
  {
    std::lock_guard<std::mutex> lock(ReporterMutex());
    reporter = Reporter();
  }
  // Called outside the lock: a reporter may block on the window thread.
  if (reporter) {
    reporter(message);
  } else {
    PrintToStderr(message);
  }
}

}  // namespace qz
