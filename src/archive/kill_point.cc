// KillSwitch over the system's sudden end (sudden_end.h).
#include "archive/kill_point.h"

#include "archive/sudden_end.h"

namespace qz {

void KillSwitch::arm(const std::string& name, long count) {
  name_ = name;
  count_ = count;
}

void KillSwitch::pass(const char* name) {
  if (name_.empty() || name_ != name) return;
  if (++passes_ == count_) EndNowAsKilled();
}

}  // namespace qz
