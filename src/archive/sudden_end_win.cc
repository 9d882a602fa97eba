// EndNowAsKilled over TerminateProcess, with the exit status of taskkill /F.
#include "archive/sudden_end.h"

#include <windows.h>

#include <cstdlib>

namespace qz {

void EndNowAsKilled() {
  TerminateProcess(GetCurrentProcess(), 1);
  std::abort();  // not reached
}

}  // namespace qz
