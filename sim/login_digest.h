// The login digest P the service expects, computed independently of the
// program: P = X(H(B(d1 + U))), d1 = X(H(H(H(B(password))))), where B takes
// the low byte of each UTF-16 unit, H is MD5 and X upper-case hexadecimal.
#pragma once

#include <string>
#include <string_view>

namespace qz::sim {

/// B(t): the low byte of each UTF-16 code unit of the UTF-8 text t.
/// Invalid UTF-8 bytes count as U+FFFD.
std::string LowBytesOfUtf16(std::string_view utf8);

/// ASCII letters upper-cased; every other byte unchanged.
std::string AsciiUpper(std::string_view text);

/// P for a password (UTF-8) and a verification code (any case).
std::string ExpectedLoginDigest(std::string_view passwordUtf8, std::string_view code);

}  // namespace qz::sim
