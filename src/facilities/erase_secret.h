// Erasing a secret's bytes in a way the compiler may not drop as a dead store.
#pragma once

#include <cstddef>

namespace qz {

/// Overwrites the n bytes at p with zeros.
void EraseSecret(void* p, size_t n);

}  // namespace qz
