// KillPoint over getenv and kill(2).
#include "archive/kill_point.h"

#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qz {
namespace {

struct KillPlan {
  std::string name;
  long count = 0;
};

/// The plan of QZALBUM_KILL_AT; an empty name when there is none.
const KillPlan& Plan() {
  static const KillPlan plan = [] {
    KillPlan p;
    const char* text = std::getenv("QZALBUM_KILL_AT");
    const char* colon = text == nullptr ? nullptr : std::strrchr(text, ':');
    if (colon == nullptr) return p;
    p.name.assign(text, colon);
    p.count = std::strtol(colon + 1, nullptr, 10);
    return p;
  }();
  return plan;
}

std::atomic<long> g_passes{0};

}  // namespace

void KillPoint(const char* name) {
  const KillPlan& plan = Plan();
  if (plan.name.empty() || plan.name != name) return;
  if (++g_passes == plan.count) ::kill(::getpid(), SIGKILL);
}

}  // namespace qz
