// Seam for the fatal runtime error box ("ERROR"): the window shows a box,
// the command line prints to stderr, tests record the message. The owner of
// a web session sets its reporter.
#pragma once

#include <functional>
#include <string>

namespace qz {

using RuntimeErrorReporter = std::function<void(const std::string& message)>;

/// "Runtime Error!", an empty line and the message (local code page) as
/// UTF-8 without its controls, line feed included.
std::string RuntimeErrorLines(const std::string& message);

/// What a session without a reporter does: prints "Runtime Error!" and the
/// message (local code page) to stderr, in UTF-8.
void PrintRuntimeError(const std::string& message);

}  // namespace qz
