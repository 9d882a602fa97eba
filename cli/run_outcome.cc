// The exit status of a finished command.
#include "cli/run_outcome.h"

#include "cli/cli.h"

namespace qz {

int ExitStatusOf(const RunOutcome& outcome) {
  const bool whole = outcome.listProblem.empty() && outcome.poolStarted &&
                     outcome.photosFailed == 0 && outcome.albumsFailed == 0 &&
                     outcome.photosReduced == 0 &&
                     outcome.syncError.empty() && outcome.failureListError.empty();
  return whole ? kExitOk : kExitFailed;
}

}  // namespace qz
