// Seeded fault decisions and the names of faults on the command line.
#include "sim/fault_plan.h"

#include <cstdlib>

#include "sim/seeded_random.h"

namespace qz {
namespace {

constexpr int kFaults = static_cast<int>(SimFault::kCount);
const char* const kFaultNames[kFaults] = {
    "500",   "503",         "429",           "reset-before",  "reset-mid",
    "short", "slow",        "redirect-same", "redirect-file", "redirect-dead",
    "empty", "cut-picture", "trickle",       "silent"};

bool ParseKind(const std::string& text, int* first, int* last) {
  static const char* const kKinds[] = {"route", "albums", "photos-list", "photo"};
  if (text == "all") {
    *first = 0;
    *last = static_cast<int>(SimKind::kCount) - 1;
    return true;
  }
  for (int k = 0; k < static_cast<int>(SimKind::kCount); ++k) {
    if (text == kKinds[k]) {
      *first = *last = k;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FaultName(SimFault fault) { return kFaultNames[static_cast<int>(fault)]; }

bool ParseFault(const std::string& text, FaultSpec* faults) {
  const size_t colon = text.find(':'), equals = text.find('=');
  if (colon == std::string::npos || equals == std::string::npos || equals < colon) return false;
  int first = 0, last = 0;
  if (!ParseKind(text.substr(0, colon), &first, &last)) return false;
  const std::string name = text.substr(colon + 1, equals - colon - 1);
  const std::string value = text.substr(equals + 1);
  char* end = nullptr;
  const double pct = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || pct < 0 || pct > 100) return false;
  for (int f = 0; f < kFaults; ++f) {
    if (name != kFaultNames[f]) continue;
    for (int k = first; k <= last; ++k) faults->percent[k][f] = pct;
    return true;
  }
  return false;
}

namespace sim {

FaultPlan::FaultPlan(const FaultSpec& faults, uint64_t seed) : faults_(faults), seed_(seed) {
  for (int k = 0; k < static_cast<int>(SimKind::kCount); ++k) {
    for (double pct : faults_.percent[k]) any_[k] = any_[k] || pct > 0;
  }
}

std::optional<SimFault> FaultPlan::draw(SimKind kind, const std::string& key) {
  const int k = static_cast<int>(kind);
  if (!any_[k]) return std::nullopt;
  uint64_t attempt;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    attempt = attempts_[key]++;
  }
  const uint64_t h = Mix(HashText(key, seed_ + k) ^ Mix(attempt));
  const double roll = double(h >> 11) * (100.0 / 9007199254740992.0);  // [0, 100)
  double bound = 0;
  for (int f = 0; f < kFaults; ++f) {
    bound += faults_.percent[k][f];
    if (roll < bound) return static_cast<SimFault>(f);
  }
  return std::nullopt;
}

}  // namespace sim
}  // namespace qz
