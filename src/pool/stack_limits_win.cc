// Stack limits on Windows: stacks are reserved in whole allocation units
// (64 KiB), so that is also the least useful size.
#include "pool/stack_limits.h"

#include <windows.h>

namespace qz {

size_t MinimumStackBytes() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwAllocationGranularity;
}

size_t PageBytes() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

}  // namespace qz
