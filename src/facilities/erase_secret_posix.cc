// EraseSecret over explicit_bzero.
#include "facilities/erase_secret.h"

#include <string.h>

namespace qz {

void EraseSecret(void* p, size_t n) { explicit_bzero(p, n); }

}  // namespace qz
