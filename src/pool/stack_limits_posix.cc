// Stack limits from PTHREAD_STACK_MIN and sysconf.
#include "pool/stack_limits.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

namespace qz {

size_t MinimumStackBytes() { return PTHREAD_STACK_MIN; }

size_t PageBytes() {
  long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

}  // namespace qz
