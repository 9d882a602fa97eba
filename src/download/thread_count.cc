#include "download/thread_count.h"

namespace qz {

int BoundedThreadCount(int count) {
  if (count < 1) return 1;
  return count > kThreadCountBound ? kThreadCountBound : count;
}

}  // namespace qz
