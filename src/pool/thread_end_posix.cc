// AtThreadEnd over a thread_local list whose destructor runs the ends, last
// registered first.
#include <utility>
#include <vector>

#include "pool/thread_owned.h"

namespace qz {
namespace {

struct Ends {
  std::vector<std::pair<void (*)(void*), void*>> list;
  ~Ends() {
    for (auto it = list.rbegin(); it != list.rend(); ++it) it->first(it->second);
  }
};

}  // namespace

void AtThreadEnd(void (*end)(void*), void* arg) {
  thread_local Ends ends;
  ends.list.emplace_back(end, arg);
}

}  // namespace qz
