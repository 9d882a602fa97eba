// DiagnosticLine, ReportProblem and LoginHint.
#include "cli/diagnostic.h"

#include <cstdio>

#include "cli/console.h"
#include "text/terminal_text.h"
#include "ui/engine_results.h"

namespace qz {
namespace {

/// detail with its text that is no ASCII quoted.
std::string QuotedForeign(const std::string& detail) {
  size_t foreign = 0;
  while (foreign < detail.size() && static_cast<unsigned char>(detail[foreign]) < 0x80) ++foreign;
  if (foreign == detail.size()) return detail;
  // The English words that lead to it ("the service refused the login:
  // ...") stay outside the quotes.
  const size_t space = foreign == 0 ? std::string::npos : detail.rfind(' ', foreign - 1);
  const size_t start = space == std::string::npos ? 0 : space + 1;
  return detail.substr(0, start) + "\"" + detail.substr(start) + "\"";
}

}  // namespace

std::string DiagnosticLine(const std::string& what, const std::string& detail,
                           const std::string& hint) {
  std::string line = "qzalbum: " + TerminalText(what);
  if (!detail.empty()) line += ": " + QuotedForeign(TerminalText(detail));
  if (!hint.empty()) line += "; " + hint;
  return line;
}

void ReportProblem(const std::string& what, const std::string& detail, const std::string& hint) {
  WriteText(stderr, DiagnosticLine(what, detail, hint) + "\n");
}

std::string LoginHint(const std::string& reason) {
  if (reason.find(kNotLoggedInReason) == std::string::npos) return {};
  return "log in with --login QQ (a QR code) or --cookies FILE (a browser's cookies)";
}

}  // namespace qz
