// The substitute's own computation of the tokens of today's service, and
// cookie reading, kept apart from the program's so that each checks the
// other.
#pragma once

#include <cstdint>
#include <string>

namespace qz::sim {

/// h = h * 33 + byte over text from seed, low 31 bits.
std::uint32_t TimesThirtyThree(const std::string& text, std::uint32_t seed);
/// The value of cookie name in a Cookie header, or empty.
std::string CookieOf(const std::string& header, const std::string& name);

}  // namespace qz::sim
