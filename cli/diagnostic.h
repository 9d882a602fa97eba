// The command line's diagnostics: one English line on stderr, "qzalbum: "
// and what was being done, then why.
#pragma once

#include <string>

namespace qz {

/// "qzalbum: WHAT: DETAIL; HINT" (without the parts that are empty). The detail (from the service,
/// a file, the system) loses its control characters, and its part from the word where a text that
/// is no ASCII starts is put in quotes: a Chinese text of the service stays a quoted detail of the
/// English line.
std::string DiagnosticLine(const std::string& what, const std::string& detail,
                           const std::string& hint = {});

/// Prints DiagnosticLine(what, detail, hint) and a line feed on stderr.
void ReportProblem(const std::string& what, const std::string& detail,
                   const std::string& hint = {});

/// How to log in, when reason says the service wants a login; else empty.
std::string LoginHint(const std::string& reason);

}  // namespace qz
