// The verification image: a 130x54 JPEG with a drawn 4-character code.
#pragma once

#include <cstdint>
#include <string>

namespace qz::sim {

/// A new code of 4 characters from A-Z and 2-9 (without the look-alikes
/// I, O, 0 and 1), drawn from seed.
std::string DrawCaptchaCode(uint64_t seed);

/// The JPEG bytes of a 130x54 image showing code (characters of
/// DrawCaptchaCode; others are left blank) with some noise from seed.
std::string DrawCaptchaImage(const std::string& code, uint64_t seed);

}  // namespace qz::sim
