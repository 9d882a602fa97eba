// MD5 (RFC 1321), written here so that the service checks the program's
// login digest with code of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qz::sim {

/// The 16-byte MD5 digest of bytes.
std::array<uint8_t, 16> Md5(std::string_view bytes);

/// Upper-case hexadecimal of a digest, 32 characters, in digest byte order.
std::string HexUpper(const std::array<uint8_t, 16>& digest);

}  // namespace qz::sim
