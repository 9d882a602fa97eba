// List request turns: one clock shared by every thread.
#include "catalogue/list_pacing.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace qz {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_mutex;
ListPacing g_pacing;
Clock::time_point g_nextTurn;  // earliest start of the next list request

}  // namespace

ListPacing CurrentListPacing() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_pacing;
}

void SetListPacing(const ListPacing& pacing) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pacing = pacing;
  g_nextTurn = Clock::now();
}

void WaitForListTurn() {
  Clock::time_point turn;
  {
    // Each caller takes the next free turn, so waiting threads queue up.
    std::lock_guard<std::mutex> lock(g_mutex);
    turn = std::max(Clock::now(), g_nextTurn);
    g_nextTurn = turn + std::chrono::milliseconds(g_pacing.gapMs);
  }
  std::this_thread::sleep_until(turn);
}

void BackOffLists() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_nextTurn = std::max(g_nextTurn, Clock::now() + std::chrono::milliseconds(g_pacing.backoffMs));
}

}  // namespace qz
