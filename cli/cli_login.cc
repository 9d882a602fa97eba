#include "cli/cli_login.h"

#include <cstdio>

namespace qz {

// Replaced when the headless verification dialog lands.
bool LoginFromTerminal(HeadlessWindow& /*window*/) {
  std::fprintf(stderr, "qzalbum: --login is not available in this build\n");
  return false;
}

}  // namespace qz
