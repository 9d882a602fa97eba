// Random photo names: 5 to 8 characters of 0-9 and a-z.
#pragma once

#include <string>

namespace qz {

/// A new random text. Each thread draws from its own generator, seeded
/// distinctly, so names drawn at the same moment do not repeat each other.
std::string MakeRandomName();

}  // namespace qz
