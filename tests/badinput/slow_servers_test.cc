// Servers that trickle or never answer: beside the 90 s of silence a try
// may take, a try slower than the low speed fails, and all tries of one
// photo stay within the overall bound. The limits are shortened here.
#include <gtest/gtest.h>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"
#include "tests/support/canned_server.h"
#include "web/retry_policy.h"

namespace qz {
namespace {

using testing::CannedAnswer;
using testing::CannedServer;
using testing::OkAnswer;
using testing::RawService;

class SlowServers : public testing::BadInputRun {
 protected:
  /// Downloads the photos "slow" (answered by slow) and "fine".
  void Run(const RetryPolicy& policy, CannedAnswer slow) {
    options_.retry = policy;
    photos_.answer("/slow.jpg", std::move(slow));
    photos_.answer("/fine.jpg", CannedAnswer{OkAnswer("fine")});
    ASSERT_TRUE(photos_.start());
    lists_.serveSelfRoute();
    lists_.serveBytes("/10001/16", testing::RawAlbumList({{"a", "a1"}}));
    lists_.serveBytes("/cgi-bin/common/cgi_view_album",
                      testing::RawPhotoList({{"slow", photos_.address("/slow.jpg")},
                                             {"fine", photos_.address("/fine.jpg")}}));
    ASSERT_TRUE(lists_.start());
    ListAlbums(lists_.hostPort());
    Download();
    ExpectCalmEnd();
    EXPECT_EQ(SavedPhotos(), std::vector<std::string>{"10001/a/fine.JPG"});
    EXPECT_EQ(run_.failed, 1);
  }

  CannedServer photos_;
  RawService lists_;
};

TEST_F(SlowServers, ATrickleFailsEachTryAtTheLowSpeedLimit) {
  RetryPolicy policy{2, 10, 50};
  policy.lowSpeedBytesPerSecond = 1000;
  policy.lowSpeedWindowMs = 300;
  // 10 bytes a second: a whole answer after about 15 s, were it waited for.
  Run(policy, CannedAnswer{OkAnswer(std::string(80, 't')), 100});
  EXPECT_NE(FailureList().find("slow.jpg\tslower than 1000 bytes/s for 300 ms"), std::string::npos)
      << FailureList();
  EXPECT_EQ(photos_.requests("/slow.jpg"), 2);
}

TEST_F(SlowServers, ASilentServerCostsNoMoreThanTheOverallBound) {
  RetryPolicy policy{5, 10, 50};
  policy.lowSpeedWindowMs = 0;
  policy.totalMs = 500;
  Run(policy, CannedAnswer{"", 0, true});
  EXPECT_NE(FailureList().find("slow.jpg\tgave up after 500 ms in all"), std::string::npos)
      << FailureList();
  EXPECT_EQ(photos_.requests("/slow.jpg"), 1);
}

}  // namespace
}  // namespace qz
