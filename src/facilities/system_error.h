// The system's own text of a failed call's error, for a failure reason.
// One implementation per system.
#pragma once

#include <string>

namespace qz {

/// The text (local code page) of the calling thread's last error: on Linux
/// strerror(errno); on Windows the system's message of GetLastError(), in
/// Chinese Simplified where the system holds that text, else in its default
/// language. Call right after the failed call, before anything that may
/// set the error again.
std::string LastErrorText();

/// The text of one error code: an errno value on Linux, a Win32 error code
/// on Windows.
std::string SystemErrorText(unsigned long code);

}  // namespace qz
