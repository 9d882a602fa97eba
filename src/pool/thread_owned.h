// One object per thread, destroyed when that thread ends: ThreadOwned<T>().
//
// On Linux a plain thread_local object. mingw-w64's runtime frees such an
// object's storage before running its destructor, so on Windows the object
// lives on the heap and its end is run by a fiber-local slot's callback.
#pragma once

#ifdef _WIN32
#include "pool/thread_owned_win.h"
#else
#include "pool/thread_owned_posix.h"
#endif
