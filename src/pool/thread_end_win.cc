// AtThreadEnd over a fiber-local slot: its callback runs when a thread ends,
// with the thread's list of ends, which lives on the heap.
#include <windows.h>

#include <utility>
#include <vector>

#include "pool/thread_owned_win.h"

namespace qz {
namespace {

using Ends = std::vector<std::pair<void (*)(void*), void*>>;

void WINAPI RunEnds(void* data) {
  Ends* ends = static_cast<Ends*>(data);
  if (ends == nullptr) return;
  for (auto it = ends->rbegin(); it != ends->rend(); ++it) it->first(it->second);
  delete ends;
}

DWORD Slot() {
  static const DWORD slot = FlsAlloc(&RunEnds);
  return slot;
}

}  // namespace

void AtThreadEnd(void (*end)(void*), void* arg) {
  Ends* ends = static_cast<Ends*>(FlsGetValue(Slot()));
  if (ends == nullptr) {
    ends = new Ends();
    FlsSetValue(Slot(), ends);
  }
  ends->emplace_back(end, arg);
}

}  // namespace qz
