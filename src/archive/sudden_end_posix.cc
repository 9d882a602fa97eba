// EndNowAsKilled over kill(2).
#include "archive/sudden_end.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace qz {

void EndNowAsKilled() {
  ::kill(::getpid(), SIGKILL);
  std::abort();  // not reached
}

}  // namespace qz
