// Login end to end against the substitute service (qzalbum-sim in-process):
// its digest check, its session cookie, and the address it saw.
#include <gtest/gtest.h>

#include <thread>

#include "login/login_service.h"
#include "sim/sim_server.h"
#include "tests/login/scripted_dialog.h"
#include "tests/support/recording_front_end.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::kLoginNumberField;
using testing::kPasswordField;

using testing::RecordingEvents;
using testing::ScriptedDialog;

constexpr char kFriendsOnlyAlbum[] = "s03";  // privacy 4 in the sample corpus

// Photo addresses in the friends-only album's list, fetched on a thread of
// its own with its own WebClient.
int FriendsOnlyPhotosSeen(WebSession& web, const std::string& host) {
  int count = 0;
  std::thread([&] {
    WebClient client(web);
    client.open("GET", "http://" + host + "/cgi-bin/common/cgi_view_album?uin=10001" +
                           "&refer=portal&albumid=" + kFriendsOnlyAlbum);
    client.send({}, kServiceTimeoutMs, kServiceTimeoutMs, kServiceTimeoutMs);
    std::string body = client.responseText();
    for (size_t at = body.find("origin_url"); at != std::string::npos;
         at = body.find("origin_url", at + 1)) {
      ++count;
    }
  }).join();
  return count;
}

class LoginSimTest : public ::testing::Test {
 protected:
  LoginSimTest() { dialog_.attach(login_); }
  void SetUp() override {
    SimOptions options;
    options.corpus = SampleCorpus();
    options.fixedCaptcha = "ABCD";
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
    web_.setServiceOverride(sim_->hostPort());
    window_.setEditText(kLoginNumberField, "10001");
    dialog_.onRun = [this] { dialog_.confirm("abcd"); };  // typed in lower case
  }
  void TearDown() override { login_.waitForWorkers(); }

  /// One attempt with password; returns status part 0's outcome.
  std::string loginWith(const std::string& password) {
    window_.setEditText(kPasswordField, password);
    window_.clearRecords();
    login_.loginCommand(LoginRequestFrom(window_));
    login_.waitForWorkers();
    auto finished = window_.statusTexts(kStatusActivity);
    EXPECT_EQ(finished, (std::vector<std::string>{LocalText("正在登陆中......"),
                                                  LocalText("登录操作已经完毕......")}));
    auto outcome = window_.statusTexts(kStatusLogin);
    return outcome.size() == 1 ? outcome[0] : std::string();
  }

  RecordingEvents window_;
  ScriptedDialog dialog_;
  WebSession web_;
  LoginService login_{web_, dialog_.reports(window_)};
  std::unique_ptr<SimServer> sim_;
};

// One test: the cookie store is process-wide, so the order matters.
TEST_F(LoginSimTest, WrongThenRightPasswordThenAStoppedService) {
  EXPECT_EQ(FriendsOnlyPhotosSeen(web_, sim_->hostPort()), 0);

  EXPECT_EQ(loginWith("wrong"), LocalText("失败"));
  EXPECT_EQ(FriendsOnlyPhotosSeen(web_, sim_->hostPort()), 0);

  EXPECT_EQ(loginWith("qzalbum"), LocalText("已登录"));
  EXPECT_EQ(sim_->stats().loginOk, 1u);
  EXPECT_GT(FriendsOnlyPhotosSeen(web_, sim_->hostPort()), 0);  // the session cookie travels

  // The address and Referer the service saw for the successful login. P for
  // "qzalbum" and "ABCD" computed offline with python3 hashlib.
  std::vector<SimRequest> seen = sim_->requests();
  const SimRequest* login = nullptr;
  const SimRequest* image = nullptr;  // the one just before it
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].target.rfind("/login?", 0) == 0) login = &seen[i], image = &seen[i - 1];
  }
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->target,
            "/login?u=10001&p=08FDB54896A77974C3DF33DFA320EA85&verifycode=abcd&=on&aid=15000101"
            "&u1=http%3A%2F%2F" +
                sim_->hostPort() +
                "%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone"
                "&ptredirect=1&h=1&from_ui=1&dumy=&fp=loginerroralert");
  EXPECT_EQ(login->referer, "http://" + sim_->hostPort() + "/");
  EXPECT_EQ(image->target, "/getimage?aid=15000101&uin=10001");

  sim_->stop();
  EXPECT_EQ(loginWith("qzalbum"), LocalText("失败"));
}

}  // namespace
}  // namespace qz
