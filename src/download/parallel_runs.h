// Work over many items split into runs on a few threads.
#pragma once

#include <cstddef>
#include <functional>

namespace qz {

/// Calls work(from, to) for consecutive runs covering [0, count), each of
/// at least minRun items (but the last), on up to eight threads (the
/// calling one among them); returns when all have ended. When no thread
/// can be had, the calling thread does every run.
void ForEachRun(size_t count, size_t minRun, const std::function<void(size_t, size_t)>& work);

}  // namespace qz
