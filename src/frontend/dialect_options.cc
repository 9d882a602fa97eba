// ApplyDialectOptions.
#include "frontend/dialect_options.h"

#include <cstdio>
#include <cstdlib>

#include "engine/secrets.h"
#include "frontend/bounded_file.h"
#include "frontend/common_options.h"
#include "frontend/message_out.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

// A browser's cookies of every site fit many times over.
constexpr size_t kCookiesFileBound = 1024 * 1024;

/// True when text, which names no file, reads as cookies given in its place
/// ("uin=o123; p_skey=..."): it is then never shown.
bool LooksLikeCookies(const std::string& text) { return text.find('=') != std::string::npos; }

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
  // The settings file's cookies are for the dialect that logs in with them;
  // only --cookies typed with another dialect is a mistake.
  const bool typed = parsed.fromSettings.count("cookies") == 0;
  if (options->dialect != ServiceDialect::kCurrent && !typed) return true;
  if (options->dialect != ServiceDialect::kCurrent) {
    return Stop(ReportUsageError(parsed.subcommand, "--cookies is for the current dialect"),
                exitStatus);
  }
  const std::string path = parsed.value("cookies");
  KeepProcessPrivate();  // before the session's cookies are read
  std::string why;
  bool missing = false;
  if (!ReadRegularFile(path, kCookiesFileBound, &options->cookies, &why, &missing)) {
    if (missing && LooksLikeCookies(path)) {
      WriteMessage(stderr,
                   "qzalbum: cannot read the cookies file: --cookies names a file, and no file "
                   "has the name given, which looks like cookies themselves (not shown); put "
                   "them in a file, as one Cookie header line, and give its name\n");
    } else {
      WriteMessage(stderr, "qzalbum: cannot read the cookies file " + TerminalText(path) + ": " +
                               TerminalText(why) + "\n");
    }
    return Stop(kExitFailed, exitStatus);
  }
  return true;
}

}  // namespace qz
