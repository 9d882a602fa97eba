// EraseSecret over SecureZeroMemory.
#include "facilities/erase_secret.h"

#include <windows.h>

namespace qz {

void EraseSecret(void* p, size_t n) { SecureZeroMemory(p, n); }

}  // namespace qz
