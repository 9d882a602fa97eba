// ApplyDialectOptions.
#include "frontend/dialect_options.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/secrets.h"
#include "frontend/common_options.h"

namespace qz {
namespace {

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

}  // namespace

bool ApplyDialectOptions(const ParsedCommandLine& parsed, EngineOptions* options, int* exitStatus) {
  std::string text = parsed.value("api");
  if (text.empty()) {
    const char* value = std::getenv("QZALBUM_API");
    if (value != nullptr) text = value;
  }
  options->dialect = ServiceDialect::kCurrent;
  if (!text.empty() && !ParseServiceDialect(text, &options->dialect)) {
    return Stop(ReportUsageError(parsed.subcommand,
                                 "the service dialect is current or classic, not " + text),
                exitStatus);
  }
  if (!parsed.has("cookies")) return true;
  if (options->dialect != ServiceDialect::kCurrent) {
    return Stop(ReportUsageError(parsed.subcommand, "--cookies is for the current dialect"),
                exitStatus);
  }
  const std::string path = parsed.value("cookies");
  KeepProcessPrivate();  // before the session's cookies are read
  if (!ReadWholeFile(path, &options->cookies)) {
    std::fprintf(stderr, "qzalbum: cannot read the cookies file %s\n", path.c_str());
    return Stop(kExitFailed, exitStatus);
  }
  return true;
}

}  // namespace qz
