#include "download/progress.h"

#include "ui/front_end.h"

namespace qz {

std::string StatusProgress(int done, int found) {
  return std::to_string(done) + "/" + std::to_string(found);
}

void ShowProgress(int done, int found) {
  Window().setStatus(kStatusProgress, StatusProgress(done, found));
  Window().setProgress(done, found);
}

}  // namespace qz
