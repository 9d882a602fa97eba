// LoginService: the login command, the confirm button and the login thread
// over a scripted dialog and a loopback stand-in of the login endpoints.
#include "login/login_service.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "tests/login/scripted_dialog.h"
#include "tests/login/stub_service.h"
#include "tests/support/recording_front_end.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/service_dialect.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::kLoginNumberField;
using testing::kPasswordField;

using testing::RecordingEvents;
using testing::ScriptedDialog;
using testing::StubService;

class LoginServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web_.setServiceOverride(service_.hostPort());
    window_.setEditText(kLoginNumberField, "10001");
    window_.setEditText(kPasswordField, "secret");
    service_.setImage("image-bytes");
  }
  void TearDown() override { login_.waitForWorkers(); }

  std::string local(const char* utf8) { return LocalText(utf8); }
  /// The user clicks "登 录": the request is what the edits hold now.
  void click() { login_.loginCommand(LoginRequestFrom(window_)); }

  RecordingEvents window_;
  StubService service_;
  ScriptedDialog dialog_;
  WebSession web_;
  LoginService login_{web_, &dialog_, nullptr, LoginReportsTo(window_)};
};

TEST_F(LoginServiceTest, EmptyFieldsShowOneMessageAndSendNothing) {
  struct Case {
    const char* number;
    const char* password;
    const char* message;  // empty: the dialog opens
  } cases[] = {
      {"", "", "请先输入QQ号码以后在登录!"},
      {"", "secret", "请先输入QQ号码以后在登录!"},
      {"10001", "", "请先输入QQ密码以后在登录!"},
      {"10001", "   ", ""},  // blanks are content
  };
  for (const Case& c : cases) {
    window_.clearRecords();
    dialog_.runs = 0;
    window_.setEditText(kLoginNumberField, c.number);
    window_.setEditText(kPasswordField, c.password);
    click();
    auto messages = window_.messageBoxes();
    if (*c.message == '\0') {
      EXPECT_TRUE(messages.empty()) << c.number << "/" << c.password;
      EXPECT_EQ(dialog_.runs, 1);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << c.number << "/" << c.password;
    EXPECT_EQ(messages[0].first, local(c.message));
    EXPECT_EQ(messages[0].second, local("信息"));
    EXPECT_EQ(dialog_.runs, 0);
  }
  EXPECT_EQ(service_.seen().size(), 1u);  // only the last case asked for an image
}

TEST_F(LoginServiceTest, ImageRequestCarriesTheNumberAndFeedsThePicture) {
  std::uint64_t before = login_.workersStarted();
  window_.setEditText(kLoginNumberField, "007");
  click();
  auto seen = service_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/getimage?aid=15000101&uin=007");
  EXPECT_EQ(seen[0].referer, "");
  EXPECT_EQ(dialog_.prepared, 1);
  ASSERT_EQ(dialog_.pictures.size(), 1u);
  EXPECT_EQ(dialog_.pictures[0], "image-bytes");
  EXPECT_EQ(dialog_.shown, 1);
  EXPECT_EQ(login_.workersStarted(), before);  // nothing confirmed
}

TEST_F(LoginServiceTest, ShortCodeIsIgnoredAndFourBytesStartOneWorker) {
  std::uint64_t before = login_.workersStarted();
  dialog_.onRun = [&] {
    dialog_.confirm("abc");
    EXPECT_FALSE(dialog_.ended);
    EXPECT_EQ(login_.workersStarted(), before);
    dialog_.confirm(local("验证"));  // two Chinese characters are 4 bytes
    EXPECT_TRUE(dialog_.ended);
  };
  click();
  login_.waitForWorkers();
  EXPECT_EQ(login_.workersStarted(), before + 1);
  EXPECT_EQ(dialog_.endValue, 1);
  EXPECT_EQ(dialog_.destroyed, 1);
}

TEST_F(LoginServiceTest, LoginRequestIsExactlyTheServiceAddress) {
  service_.setLoginAnswer("ptuiCB('0','0','','0','登录成功！', '');");
  dialog_.onRun = [&] { dialog_.confirm("abcd"); };
  click();
  login_.waitForWorkers();
  auto seen = service_.seen();
  ASSERT_EQ(seen.size(), 2u);
  // P for "secret" and "ABCD", computed offline (see password_digest_test).
  EXPECT_EQ(seen[1].target,
            "/login?u=10001&p=B15252AFD576E85BE90BCEFDA9A94A90&verifycode=abcd&=on&aid=15000101"
            "&u1=http%3A%2F%2F" +
                service_.hostPort() +
                "%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone"
                "&ptredirect=1&h=1&from_ui=1&dumy=&fp=loginerroralert");
  EXPECT_EQ(seen[1].referer, "http://" + service_.hostPort() + "/");
}

TEST_F(LoginServiceTest, OutcomeGoesToStatusPartsZeroAndOne) {
  struct Case {
    const char* name;
    const char* answer;
    bool stopServer;
    const char* outcome;
  } cases[] = {
      {"success", "ptuiCB('0','0','','0','登录成功！', '');", false, "已登录"},
      {"wrong_password", "ptuiCB('3','0','','0','您输入的帐号或密码不正确', '');", false, "失败"},
      {"empty_answer", "", false, "失败"},
      {"success_again", "登录成功", false, "已登录"},
      {"server_stopped", "登录成功", true, "失败"},
  };
  dialog_.onRun = [&] { dialog_.confirm("abcd"); };
  for (const Case& c : cases) {
    window_.clearRecords();
    service_.setLoginAnswer(c.answer);
    if (c.stopServer) {
      // The image request fails too: the dialog still runs.
      service_.stop();
    }
    click();
    login_.waitForWorkers();
    EXPECT_EQ(window_.statusTexts(kStatusLogin), std::vector<std::string>{local(c.outcome)})
        << c.name;
    EXPECT_EQ(
        window_.statusTexts(kStatusActivity),
        (std::vector<std::string>{local("正在登陆中......"), local("登录操作已经完毕......")}))
        << c.name;
    EXPECT_EQ(login_.lastSucceeded(), std::string(c.outcome) == "已登录") << c.name;
  }
  EXPECT_EQ(dialog_.pictures.back(), "");  // the stopped server gave no image
}

TEST_F(LoginServiceTest, SecondStartWhileTheDialogWaitsIsRefused) {
  std::uint64_t before = login_.workersStarted();
  dialog_.onRun = [&] {
    dialog_.code = "wxyz";
    click();                          // the user clicks "登 录" again while the dialog waits
    EXPECT_EQ(dialog_.code, "wxyz");  // the running dialog is untouched
    dialog_.confirm("abcd");
  };
  click();
  login_.waitForWorkers();
  EXPECT_EQ(dialog_.prepared, 1);
  EXPECT_EQ(dialog_.runs, 1);
  EXPECT_EQ(service_.seen().size(), 2u);  // one image, one login
  EXPECT_EQ(login_.workersStarted(), before + 1);
  EXPECT_TRUE(window_.messageBoxes().empty());
  // After the wait has ended, a new start works again.
  click();
  login_.waitForWorkers();
  EXPECT_EQ(dialog_.runs, 2);
}

TEST_F(LoginServiceTest, AttemptUsesTheNumberAndPasswordOfTheClick) {
  // Typing into the fields while the dialog waits changes nothing of the
  // attempt already started.
  service_.setLoginAnswer("登录成功");
  dialog_.onRun = [&] {
    window_.setEditText(kLoginNumberField, "20002");
    window_.setEditText(kPasswordField, "other");
    dialog_.confirm("abcd");
  };
  click();
  login_.waitForWorkers();
  auto seen = service_.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/getimage?aid=15000101&uin=10001");
  // P for "secret" and "ABCD", as in LoginRequestIsExactlyTheServiceAddress.
  EXPECT_EQ(seen[1].target.substr(0, 53), "/login?u=10001&p=B15252AFD576E85BE90BCEFDA9A94A90&ver");
}

TEST_F(LoginServiceTest, EndingTheServiceWaitsForItsLoginThread) {
  service_.setLoginAnswer("登录成功");
  RecordingEvents window;
  ScriptedDialog dialog;
  dialog.onRun = [&] { dialog.confirm("abcd"); };
  {
    LoginService login(web_, &dialog, nullptr, LoginReportsTo(window));
    login.loginCommand({"10001", "secret"});
  }  // the thread still uses the service and the dialog
  EXPECT_EQ(window.statusTexts(kStatusActivity),
            (std::vector<std::string>{local("正在登陆中......"), local("登录操作已经完毕......")}));
  EXPECT_EQ(window.statusTexts(kStatusLogin), std::vector<std::string>{local("已登录")});
}

TEST_F(LoginServiceTest, TwoServicesSeeNothingOfEachOther) {
  // A second service with its own dialog and its own window. Its attempt
  // runs while the first one's dialog waits: the "dialog waits" refusal
  // belongs to one service only.
  RecordingEvents otherWindow;
  ScriptedDialog otherDialog;
  WebSession otherWeb;
  otherWeb.setServiceOverride(service_.hostPort());
  LoginService other(otherWeb, &otherDialog, nullptr, LoginReportsTo(otherWindow));
  otherDialog.onRun = [&] { otherDialog.confirm("wxyz"); };
  dialog_.onRun = [&] {
    service_.setLoginAnswer("ptuiCB('3','0','','0','您输入的帐号或密码不正确', '');");
    other.loginCommand({"20002", "other"});
    other.waitForWorkers();
    service_.setLoginAnswer("登录成功");
    dialog_.confirm("abcd");
  };
  click();
  login_.waitForWorkers();
  EXPECT_EQ(otherDialog.runs, 1);
  EXPECT_EQ(dialog_.runs, 1);
  EXPECT_EQ(login_.workersStarted(), 1u);
  EXPECT_EQ(other.workersStarted(), 1u);
  EXPECT_TRUE(login_.lastSucceeded());
  EXPECT_EQ(login_.lastProblem(), "");
  EXPECT_FALSE(other.lastSucceeded());
  EXPECT_EQ(other.lastProblem(), "the service refused the login: 您输入的帐号或密码不正确");
  // Each service's texts went to its own window only.
  EXPECT_EQ(window_.statusTexts(kStatusLogin), std::vector<std::string>{local("已登录")});
  EXPECT_EQ(otherWindow.statusTexts(kStatusLogin), std::vector<std::string>{local("失败")});
  // A message of one service's check reaches its own window only.
  other.loginCommand({"", ""});
  EXPECT_TRUE(window_.messageBoxes().empty());
  ASSERT_EQ(otherWindow.messageBoxes().size(), 1u);
  EXPECT_EQ(otherWindow.messageBoxes()[0].first, local("请先输入QQ号码以后在登录!"));
}

/// A QR-code dialog whose run() plays the user (onRun) and then waits until
/// the login thread closes it.
class WaitingQrDialog final : public QrDialogOps {
 public:
  void showCode(const std::string&) override {}
  void showState(QrState, const std::string&) override {}
  bool givenUp() override { return false; }
  void open() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++opens;
    closed_ = false;
  }
  void run() override {
    if (onRun) onRun();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return closed_; });
  }
  void close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    done_.notify_all();
  }

  std::function<void()> onRun;
  int opens = 0;  // guarded by mutex_ while a login thread runs

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool closed_ = false;
};

TEST(LoginServiceQr, EachServiceRunsItsOwnQrLogin) {
  // The stand-in has no QR-code endpoints: each login fails at its first code.
  StubService service;
  WebSession firstWeb, secondWeb;
  for (WebSession* web : {&firstWeb, &secondWeb}) {
    web->setServiceOverride(service.hostPort());
    web->setDialect(ServiceDialect::kCurrent);
  }
  RecordingEvents firstWindow, secondWindow;
  WaitingQrDialog firstDialog, secondDialog;
  LoginService first(firstWeb, nullptr, &firstDialog, LoginReportsTo(firstWindow));
  LoginService second(secondWeb, nullptr, &secondDialog, LoginReportsTo(secondWindow));
  firstDialog.onRun = [&] {
    first.loginCommand({});   // refused: this service's QR login runs
    second.loginCommand({});  // the other one's does not
  };
  first.loginCommand({});
  first.waitForWorkers();
  EXPECT_EQ(firstDialog.opens, 1);
  EXPECT_EQ(secondDialog.opens, 1);
  for (RecordingEvents* window : {&firstWindow, &secondWindow}) {
    EXPECT_EQ(window->statusTexts(kStatusLogin), std::vector<std::string>{LocalText("失败")});
    EXPECT_EQ(
        window->statusTexts(kStatusActivity),
        (std::vector<std::string>{LocalText("正在登陆中......"), LocalText("无法获取二维码.")}));
  }
  // Once ended, the service's QR login may run again.
  firstDialog.onRun = nullptr;
  first.loginCommand({});
  first.waitForWorkers();
  EXPECT_EQ(firstDialog.opens, 2);
}

}  // namespace
}  // namespace qz
