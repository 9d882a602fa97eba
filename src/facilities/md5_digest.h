// MD5 (RFC 1321) of a byte string, as the service wants an album's answer.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// The MD5 digest of bytes as 32 lower-case hexadecimal digits. The
/// working copies of the bytes are wiped before it returns.
std::string Md5Hex(std::string_view bytes);

}  // namespace qz
