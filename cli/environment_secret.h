// A secret handed to the command line in an environment variable, taken out
// of the environment once read.
#pragma once

#include <string>

namespace qz {

/// The value of the environment variable name, then its bytes zeroed in
/// place and the variable removed, so that /proc/PID/environ no longer
/// shows it. Empty when it is not set. Call before other threads run or
/// while none reads the environment.
std::string TakeEnvironmentSecret(const char* name);

}  // namespace qz
