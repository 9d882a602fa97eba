// ThreadOwned on Windows: a thread_local pointer (no destructor) to a heap
// object whose delete AtThreadEnd runs when the thread ends.
#pragma once

namespace qz {

/// Calls end(arg) when the calling thread ends.
void AtThreadEnd(void (*end)(void*), void* arg);

/// The calling thread's T, made on first use.
template <typename T>
T& ThreadOwned() {
  thread_local T* value = nullptr;
  if (value == nullptr) {
    value = new T();
    AtThreadEnd([](void* p) { delete static_cast<T*>(p); }, value);
  }
  return *value;
}

}  // namespace qz
