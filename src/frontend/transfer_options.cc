// --limit-rate, --retries, --timeout and --log into the engine's options.
#include "frontend/transfer_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/engine_options.h"
#include "frontend/common_options.h"
#include "frontend/log_file.h"
#include "frontend/message_out.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

// Turns the text of four command line options into fields of EngineOptions, checking each value
// before it is used. An option that is absent leaves its field as the caller set it. The options
// are taken in a fixed order and the first bad one ends the work, so fields of the options before
// it may already be changed when false comes back. The log file is opened last, so a usage error
// in another option leaves it unopened.
constexpr int kMostRetries = 100;
constexpr int kLongestTimeoutSeconds = 24 * 3600;

// A whole number from lowest to highest, nothing else.
bool ParseBounded(const std::string& text, int lowest, int highest, int* value) {
  // Nine digits reach at most 999999999, which fits an int, so atoi cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const int n = std::atoi(text.c_str());
  if (n < lowest || n > highest) return false;
  *value = n;
  return true;
}

}  // namespace

bool ParseByteRate(const std::string& text, long long* bytesPerSecond) {
  if (text.empty() || text.size() > 32) return false;
  std::size_t digits = 0;
  bool point = false;
  // Finds the end of the number by hand, since strtod alone would also take signs, exponents and
  // "inf". A second point ends the number and falls into the suffix, so "1.2.3" is refused.
  for (; digits < text.size(); ++digits) {
    const char c = text[digits];
    if (c == '.' && !point) {
      point = true;
    } else if (c < '0' || c > '9') {
      break;
    }
  }
  // A number needs a digit: "k", "." and ".k" stop here, while "5." and ".5k" go on.
  if (digits == 0 || text.substr(0, digits) == ".") return false;
  double unit = 1;
  const std::string suffix = text.substr(digits);
  if (suffix == "k" || suffix == "K") {
    unit = 1024.0;
  } else if (suffix == "m" || suffix == "M") {
    unit = 1024.0 * 1024;
  } else if (suffix == "g" || suffix == "G") {
    unit = 1024.0 * 1024 * 1024;
  } else if (!suffix.empty()) {
    return false;
  }
  // "1.5M" gives 1.5 * 1048576 = 1572864, and ".5k" gives 512.
  const double rate = std::strtod(text.substr(0, digits).c_str(), nullptr) * unit;
  // The upper bound keeps llround well inside a long long; ".5" without a suffix is below one byte
  // and refused.
  if (!(rate >= 1) || rate > 1e15) return false;
  *bytesPerSecond = std::llround(rate);
  return true;
}

bool ApplyTransferOptions(const ParsedCommandLine& parsed, EngineOptions* options,
                          int* exitStatus) {
  auto usage = [&](const std::string& message) {
    return Stop(ReportUsageError(parsed.subcommand, message), exitStatus);
  };
  if (parsed.has("limit-rate") &&
      !ParseByteRate(parsed.value("limit-rate"), &options->rateLimit)) {
    return usage("--limit-rate needs bytes a second, such as 500k or 2M");
  }
  int retries = 0;
  if (parsed.has("retries")) {
    if (!ParseBounded(parsed.value("retries"), 0, kMostRetries, &retries))
      return usage("--retries needs a number from 0 to " + std::to_string(kMostRetries));
    // The first try counts as an attempt: 0 retries make 1 attempt, 100 make 101.
    options->retry.attempts = retries + 1;
  }
  int seconds = 0;
  if (parsed.has("timeout")) {
    if (!ParseBounded(parsed.value("timeout"), 1, kLongestTimeoutSeconds, &seconds))
      return usage("--timeout needs a number of seconds from 1 to " +
                   std::to_string(kLongestTimeoutSeconds));
    // The longest timeout, 86400 seconds, gives 86400000 ms, which still fits an int.
    options->retry.silenceMs = seconds * 1000;
  }
  if (parsed.has("log")) {
    std::string err;
    options->requestLog = OpenLogFile(parsed.value("log"), &err);
    if (!options->requestLog) {
      WriteMessage(stderr, "qzalbum: cannot open the log " + TerminalText(parsed.value("log")) +
                               ": " + TerminalText(err) + "\n");
      return Stop(kExitFailed, exitStatus);
    }
  }
  return true;
}

}  // namespace qz
