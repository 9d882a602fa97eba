// The claim of one engine's album-list retrieval.
#include "catalogue/catalogue.h"

namespace qz {

bool Catalogue::claimRetrieval() {
  bool idle = false;
  return retrieving_.compare_exchange_strong(idle, true);
}

void Catalogue::endRetrieval() { retrieving_ = false; }

}  // namespace qz
