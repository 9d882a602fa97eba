// What the system allows as a thread's stack: its least size and its page.
#pragma once

#include <cstddef>

namespace qz {

/// The smallest stack a new thread may be given.
size_t MinimumStackBytes();
/// The size of a memory page; stacks are whole pages.
size_t PageBytes();

}  // namespace qz
