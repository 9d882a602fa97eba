// ApplyDialectOptions.
#include "frontend/dialect_options.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "frontend/common_options.h"
#include "engine/secrets.h"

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

int ApplyDialectOptions(const ParsedCommandLine& parsed, EngineOptions* options) {
  std::string text = parsed.value("api");
  if (text.empty()) {
    const char* value = std::getenv("QZALBUM_API");
    if (value != nullptr) text = value;
  }
  options->dialect = ServiceDialect::kCurrent;
  if (!text.empty() && !ParseServiceDialect(text, &options->dialect)) {
    return ReportUsageError(parsed.subcommand,
                            "the service dialect is current or classic, not " + text);
  }
  if (!parsed.has("cookies")) return -1;
  if (options->dialect != ServiceDialect::kCurrent) {
    return ReportUsageError(parsed.subcommand, "--cookies is for the current dialect");
  }
  const std::string path = parsed.value("cookies");
  KeepProcessPrivate();  // before the session's cookies are read
  if (!ReadWholeFile(path, &options->cookies)) {
    std::fprintf(stderr, "qzalbum: cannot read the cookies file %s\n", path.c_str());
    return kExitFailed;
  }
  return -1;
}

}  // namespace qz
