// One object per thread, destroyed when that thread ends.
//
// A thread_local object with a destructor is not used directly: mingw-w64's
// runtime frees such an object's storage before running its destructor. The
// storage here is a plain pointer, and the object's end is registered with
// AtThreadEnd, which each system implements in its own way.
#pragma once

namespace qz {

/// Calls end(arg) when the calling thread ends (for the main thread, at exit).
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
