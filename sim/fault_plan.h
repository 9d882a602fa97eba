// Decides which requests get a fault. A decision depends only on the seed,
// the request kind, the resource and how often that resource was asked for
// before, so a run repeats whatever order concurrent requests arrive in.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "sim/sim_server.h"

namespace qz::sim {

class FaultPlan {
 public:
  FaultPlan(const FaultSpec& faults, uint64_t seed);

  /// The fault for this request of kind on key (its path with query), or
  /// none. Thread-safe.
  std::optional<SimFault> draw(SimKind kind, const std::string& key);

 private:
  FaultSpec faults_;
  uint64_t seed_;
  bool any_[static_cast<int>(SimKind::kCount)] = {};
  std::mutex mutex_;
  std::unordered_map<std::string, uint64_t> attempts_;  // guarded by mutex_
};

}  // namespace qz::sim
