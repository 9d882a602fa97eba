// Two sims taking their first requests at the same time. Its own program, so
// that these are the first requests the HTTP library parses in the process:
// the library builds tables on first use, and under ThreadSanitizer, tables
// built on one server's thread and read on another's were reported as a race
// until the sim built them before starting its threads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sim/sim_server.h"
#include "tests/sim/sim_test_util.h"

namespace qz {
namespace {

using testing::RawGet;
using testing::StatusOf;

TEST(FirstRequests, TwoSimsAnswerTheirFirstRequestsAtOnce) {
  SimOptions slow;
  slow.corpus = testing::SmallCorpus(1, 1, 1000);
  slow.faults.set(SimKind::kPhoto, SimFault::kSlow, 100);
  slow.faults.slowMs = 400;
  SimOptions plain;
  plain.corpus = slow.corpus;
  auto a = testing::StartServer(slow);
  auto b = testing::StartServer(plain);
  ASSERT_TRUE(a && b);
  // a's worker has parsed its request and waits in the answer while b's
  // worker parses its own.
  int slowStatus = 0;
  std::thread first([&] { slowStatus = StatusOf(RawGet(a->port(), "/photo/g1/1.jpg")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(StatusOf(RawGet(b->port(), "/photo/g1/1.jpg")), 200);
  first.join();
  EXPECT_EQ(slowStatus, 200);
}

}  // namespace
}  // namespace qz
