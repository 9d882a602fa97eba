// The exit status of a finished command: 0 only when everything asked for
// was done, each kind of loss or shortfall on its own making it 1.
#include "cli/run_outcome.h"

#include <gtest/gtest.h>

#include <functional>

namespace qz {
namespace {

TEST(ExitStatusOf, EachShortfallAloneFailsTheRun) {
  struct Case {
    const char* name;
    std::function<void(RunOutcome*)> spoil;
  };
  const Case cases[] = {
      {"no album list", [](RunOutcome* o) { o->listProblem = "refused"; }},
      {"no threads", [](RunOutcome* o) { o->poolStarted = false; }},
      {"a photo failed", [](RunOutcome* o) { o->photosFailed = 1; }},
      {"an album's list failed", [](RunOutcome* o) { o->albumsFailed = 1; }},
      {"a photo only at a smaller size", [](RunOutcome* o) { o->photosReduced = 1; }},
      {"the final sync failed", [](RunOutcome* o) { o->syncError = "EIO"; }},
      {"no failure list", [](RunOutcome* o) { o->failureListError = "EACCES"; }},
  };
  EXPECT_EQ(ExitStatusOf(RunOutcome{}), 0);
  for (const Case& c : cases) {
    RunOutcome outcome;
    c.spoil(&outcome);
    EXPECT_EQ(ExitStatusOf(outcome), 1) << c.name;
  }
}

}  // namespace
}  // namespace qz
