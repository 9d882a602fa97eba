// BoundText, shared by both systems' ReadRegularFile.
#include "frontend/bounded_file.h"

namespace qz {

std::string BoundText(size_t bound) {
  constexpr size_t kKiB = 1024, kMiB = 1024 * 1024;
  if (bound >= kMiB && bound % kMiB == 0) return std::to_string(bound / kMiB) + " MiB";
  if (bound >= kKiB && bound % kKiB == 0) return std::to_string(bound / kKiB) + " KiB";
  return std::to_string(bound) + " bytes";
}

}  // namespace qz
