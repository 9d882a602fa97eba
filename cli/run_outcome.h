// What a command of the command line ended with, and the exit status it
// gives: the one place where the status is derived.
#pragma once

#include <string>

namespace qz {

struct RunOutcome {
  std::string listProblem;  ///< why no album list came; empty when it came
  bool poolStarted = true;  ///< false: the download threads could not start
  int photosFailed = 0;
  int albumsFailed = 0;          ///< albums whose photo list could not be fetched
  int photosReduced = 0;         ///< photos on disk at a smaller form than their largest
  std::string syncError;         ///< why the end-of-run sync failed; empty when it worked
  std::string failureListError;  ///< why the failure list could not be written
};

/// 0 when everything asked for was done, 1 otherwise.
int ExitStatusOf(const RunOutcome& outcome);

}  // namespace qz
