// ThreadOwned on Linux: a function-local thread_local object.
#pragma once

namespace qz {

/// The calling thread's T, made on first use.
template <typename T>
T& ThreadOwned() {
  thread_local T value;
  return value;
}

}  // namespace qz
