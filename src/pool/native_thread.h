// Starting a POSIX thread with a chosen stack size.
//
// std::thread cannot set the stack size; the pool's workers need it.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace qz {

/// Starts a joinable thread running body. stackBytes 0 keeps the system's
/// default; other values are raised to the system minimum and rounded up to
/// whole pages. False (and body dropped) when the thread cannot be made.
bool StartNativeThread(std::function<void()> body, size_t stackBytes, pthread_t* out);

}  // namespace qz
