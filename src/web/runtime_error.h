// Seam for the fatal runtime error box ("ERROR"): the window shows a box,
// the command line prints to stderr, tests record the message.
#pragma once

#include <functional>
#include <string>

namespace qz {

using RuntimeErrorReporter = std::function<void(const std::string& message)>;

/// Replaces the reporter (the default prints the message to stderr).
void SetRuntimeErrorReporter(RuntimeErrorReporter reporter);
/// Reports a runtime error; message in the local code page.
void ReportRuntimeError(const std::string& message);

}  // namespace qz
