// Working-set trimming over glibc's malloc_trim.
#include "app/working_set.h"

#include <malloc.h>

#include <chrono>
#include <thread>

namespace qz {

void TrimWorkingSet() { malloc_trim(0); }

void TrimLoop() {
  for (;;) {
    TrimWorkingSet();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
}

void StartTrimmingThread() { std::thread(TrimLoop).detach(); }

bool EnableDebugPrivilege() { return false; }

}  // namespace qz
