// KillSwitch: places where the tests end the program as kill -9 would.
//
// Armed with a name and a count, the count-th pass through pass(name) sends
// SIGKILL to this process, so that a test can stop a run at an exact instant
// (a photo linked but not yet recorded, a batch half written) and check what
// the next run makes of it. Unarmed, which is what users get, a pass costs
// one comparison. Only a build of the program for the tests arms it.
#pragma once

#include <atomic>
#include <string>

namespace qz {

class KillSwitch {
 public:
  /// Arms the switch (before any pass); an empty name leaves it unarmed.
  void arm(const std::string& name, long count);
  void pass(const char* name);

 private:
  std::string name_;
  long count_ = 0;
  std::atomic<long> passes_{0};
};

}  // namespace qz
