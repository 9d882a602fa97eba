// The QR-code login against the substitute: confirmed after waiting and
// scanning, an expired code replaced, a refusal, giving up; the session it
// leaves opens the album list.
#include <atomic>
#include <mutex>

#include "catalogue/current_album_list.h"
#include "login/qr_login.h"
#include "login/service_session.h"
#include "tests/current/current_fixture.h"

namespace qz::testing {
namespace {

class RecordingQrView final : public QrLoginView {
 public:
  void showCode(const std::string& png) override {
    std::lock_guard<std::mutex> lock(mutex_);
    codes.push_back(png);
  }
  void showState(QrState state, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    states.push_back(state);
    texts.push_back(text);
  }
  bool givenUp() override { return giveUpAfterPolls >= 0 && ++asked > giveUpAfterPolls; }

  std::vector<std::string> codes;
  std::vector<QrState> states;
  std::vector<std::string> texts;
  int giveUpAfterPolls = -1;
  int asked = 0;

 private:
  std::mutex mutex_;
};

bool IsPng(const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

using QrLogin = CurrentDialect;

TEST_F(QrLogin, WaitingScannedConfirmedThenListsAlbums) {
  StartSim({});
  RecordingQrView view;
  QrLoginResult result = RunQrLogin(ui_.engine.web(), view, qrTiming_);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(result.nickname, "演示用户");
  ASSERT_EQ(view.codes.size(), 1u);
  EXPECT_TRUE(IsPng(view.codes[0]));
  EXPECT_EQ(view.states,
            (std::vector<QrState>{QrState::kWaiting, QrState::kWaiting, QrState::kWaiting,
                                  QrState::kScanned, QrState::kSuccess}));
  EXPECT_EQ(ui_.engine.web().serviceSession().uin, "10002");
  EXPECT_EQ(sim_->stats().checkSig, 1u);
  ListAlbums();
  EXPECT_EQ(ui_.table.rowCount(), 4);
  EXPECT_EQ(ui_.engine.albumListError(), "");
}

TEST_F(QrLogin, ExpiredCodeIsReplacedByANewOne) {
  SimOptions options;
  options.qrPlan = "expire";
  StartSim(std::move(options));
  RecordingQrView view;
  QrLoginResult result = RunQrLogin(ui_.engine.web(), view, qrTiming_);
  ASSERT_TRUE(result.ok) << result.reason;
  ASSERT_EQ(view.codes.size(), 2u);
  EXPECT_NE(view.codes[0], view.codes[1]);
  EXPECT_EQ(view.states[1], QrState::kExpired);
  EXPECT_EQ(sim_->stats().qrShow, 2u);
}

TEST_F(QrLogin, RefusalOnThePhone) {
  SimOptions options;
  options.qrPlan = "refuse";
  StartSim(std::move(options));
  RecordingQrView view;
  QrLoginResult result = RunQrLogin(ui_.engine.web(), view, qrTiming_);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(view.states.back(), QrState::kRefused);
  EXPECT_NE(result.reason.find("拒绝"), std::string::npos);
  EXPECT_EQ(ui_.engine.web().serviceSession().uin, "");
  EXPECT_EQ(sim_->stats().checkSig, 0u);
}

TEST_F(QrLogin, GivingUpEndsThePolling) {
  StartSim({});
  RecordingQrView view;
  view.giveUpAfterPolls = 0;
  QrLoginResult result = RunQrLogin(ui_.engine.web(), view, qrTiming_);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(sim_->stats().qrPoll, 0u);
}

TEST(PtuiCb, ArgumentsWithTheBlankBeforeTheLast) {
  EXPECT_EQ(PtuiCbArguments("ptuiCB('66','0','','0','二维码未失效。(3203517)', '')"),
            (std::vector<std::string>{"66", "0", "", "0", "二维码未失效。(3203517)", ""}));
  EXPECT_EQ(
      PtuiCbArguments("ptuiCB('0','0','https://x/check_sig?a=1','0','登录成功！', 'nick')")[5],
      "nick");
  EXPECT_TRUE(PtuiCbArguments("<html>").empty());
}

}  // namespace
}  // namespace qz::testing
