// The bound of a run's thread count.
#pragma once

#include "ui/engine_requests.h"  // kThreadCountBound

namespace qz {

/// count within 1..kThreadCountBound.
int BoundedThreadCount(int count);

}  // namespace qz
