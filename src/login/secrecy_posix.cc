// Keeping the process private over prctl.
#include "login/secrecy.h"

#include <sys/prctl.h>

namespace qz {

bool KeepProcessPrivate() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace qz
