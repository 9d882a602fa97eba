// LoginService: the login command, the confirm and cancel requests and the
// login thread over a scripted dialog and a loopback stand-in of the login
// endpoints; the same through the engine's requests and events.
#include "login/login_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/engine.h"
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
  LoginServiceTest() { dialog_.attach(login_); }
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
  LoginService login_{web_, dialog_.reports(window_)};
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
  EXPECT_EQ(dialog_.runs, 1);
  ASSERT_EQ(dialog_.pictures.size(), 1u);
  EXPECT_EQ(dialog_.pictures[0], "image-bytes");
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
  EXPECT_EQ(dialog_.ends, 1);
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
    ASSERT_FALSE(dialog_.results().empty()) << c.name;
    EXPECT_EQ(dialog_.results().back().ok(), std::string(c.outcome) == "已登录") << c.name;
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

TEST_F(LoginServiceTest, LoginSendsTheCodeHandedInWithTheConfirm) {
  // The field changes right after the confirm, while the login thread
  // starts: the thread has its own copy of the code.
  service_.setLoginAnswer("登录成功");
  dialog_.onRun = [&] {
    std::string typed = "abcd";
    login_.confirmCode(typed);
    typed = "wxyz";
    dialog_.code = "wxyz";
  };
  click();
  login_.waitForWorkers();
  auto seen = service_.seen();
  ASSERT_EQ(seen.size(), 2u);
  // P for "secret" and "ABCD", as in LoginRequestIsExactlyTheServiceAddress.
  EXPECT_NE(seen[1].target.find("&p=B15252AFD576E85BE90BCEFDA9A94A90&verifycode=abcd&"),
            std::string::npos)
      << seen[1].target;
  ASSERT_EQ(dialog_.results().size(), 1u);
  EXPECT_TRUE(dialog_.results()[0].ok());
}

TEST_F(LoginServiceTest, ClosingTheDialogSendsNothingAndReportsACancel) {
  service_.setLoginAnswer("登录成功");
  const std::uint64_t before = login_.workersStarted();
  dialog_.onRun = [&] {
    dialog_.cancel();
    EXPECT_TRUE(dialog_.ended);
    dialog_.confirm("abcd");  // the step has ended: too late for a code
  };
  click();
  login_.waitForWorkers();
  EXPECT_EQ(dialog_.ends, 1);
  EXPECT_EQ(login_.workersStarted(), before);
  EXPECT_EQ(service_.seen().size(), 1u);  // the image only
  EXPECT_TRUE(window_.statuses().empty());
  auto results = dialog_.results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, LoginOutcome::kCancelled);
  EXPECT_EQ(results[0].account, "");
  // A cancel or a code without a waiting step does nothing; the next click
  // opens the dialog again.
  login_.cancel();
  login_.confirmCode("abcd");
  EXPECT_EQ(login_.workersStarted(), before);
  dialog_.onRun = [&] { dialog_.confirm("abcd"); };
  click();
  login_.waitForWorkers();
  EXPECT_EQ(dialog_.runs, 2);
  results = dialog_.results();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].outcome, LoginOutcome::kSucceeded);
  EXPECT_EQ(results[1].account, "10001");
}

TEST_F(LoginServiceTest, EndingTheServiceWaitsForItsLoginThread) {
  service_.setLoginAnswer("登录成功");
  RecordingEvents window;
  ScriptedDialog dialog;
  dialog.onRun = [&] { dialog.confirm("abcd"); };
  {
    LoginService login(web_, dialog.reports(window));
    dialog.attach(login);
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
  LoginService other(otherWeb, otherDialog.reports(otherWindow));
  otherDialog.attach(other);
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
  ASSERT_FALSE(dialog_.results().empty());
  ASSERT_FALSE(otherDialog.results().empty());
  EXPECT_TRUE(dialog_.results().back().ok());
  EXPECT_EQ(dialog_.results().back().problem, "");
  EXPECT_FALSE(otherDialog.results().back().ok());
  EXPECT_EQ(otherDialog.results().back().problem,
            "the service refused the login: 您输入的帐号或密码不正确");
  // Each service's texts went to its own window only.
  EXPECT_EQ(window_.statusTexts(kStatusLogin), std::vector<std::string>{local("已登录")});
  EXPECT_EQ(otherWindow.statusTexts(kStatusLogin), std::vector<std::string>{local("失败")});
  // A message of one service's check reaches its own window only.
  other.loginCommand({"", ""});
  EXPECT_TRUE(window_.messageBoxes().empty());
  ASSERT_EQ(otherWindow.messageBoxes().size(), 1u);
  EXPECT_EQ(otherWindow.messageBoxes()[0].first, local("请先输入QQ号码以后在登录!"));
}

/// A front end whose verification dialog is answered from within the wait,
/// as a window's button is clicked in its nested loop: with the code, or by
/// closing the dialog when the code is empty.
class AnsweringFrontEnd final : public EngineEvents {
 public:
  AnsweringFrontEnd(Engine& engine, std::string code) : engine_(engine), code_(std::move(code)) {}

  void setStatus(int, const std::string&) override {}
  void clearAlbums() override {}
  void addAlbum(const AlbumRow&) override {}
  void showMessage(const std::string&, const std::string&) override {}
  void runtimeError(const std::string&) override {}
  void runEventsWhile(const std::function<bool()>& busy) override {
    if (busy() && images == 1 && ends == 0) {
      if (code_.empty()) {
        engine_.cancelLogin();
      } else {
        engine_.confirmCode(code_);
      }
    }
    while (busy()) std::this_thread::yield();
  }
  void verificationImage(const std::string& bytes) override {
    ++images;
    image = bytes;
  }
  void verificationEnded() override { ++ends; }
  void loggedIn(const LoginResult& result) override {
    std::lock_guard<std::mutex> lock(mutex_);
    results_.push_back(result);
  }
  std::vector<LoginResult> results() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_;
  }

  std::atomic<int> images{0}, ends{0};
  std::string image;

 private:
  Engine& engine_;
  const std::string code_;
  std::mutex mutex_;
  std::vector<LoginResult> results_;  // guarded by mutex_
};

TEST(EngineLogin, TheDialogStepsAreEventsAndTheAnswersRequests) {
  struct Case {
    const char* name;
    const char* code;  // empty: the dialog is closed
    LoginOutcome outcome;
    size_t requests;  // seen by the service
  } cases[] = {
      {"confirmed", "abcd", LoginOutcome::kSucceeded, 2},
      {"closed", "", LoginOutcome::kCancelled, 1},
  };
  for (const Case& c : cases) {
    StubService service;
    service.setImage("image-bytes");
    service.setLoginAnswer("登录成功");
    EngineOptions options;
    options.service = service.hostPort();
    options.dialect = ServiceDialect::kClassic;
    auto engine = std::make_unique<Engine>(options);
    AnsweringFrontEnd front(*engine, c.code);
    engine->setFrontEnd(&front);
    engine->login({"10001", "secret"});
    EXPECT_EQ(front.images.load(), 1) << c.name;
    EXPECT_EQ(front.image, "image-bytes") << c.name;
    EXPECT_EQ(front.ends.load(), 1) << c.name;
    engine.reset();  // waits for the login thread, whose events reach front
    const std::vector<LoginResult> results = front.results();
    ASSERT_EQ(results.size(), 1u) << c.name;
    EXPECT_EQ(results[0].outcome, c.outcome) << c.name;
    EXPECT_EQ(service.seen().size(), c.requests) << c.name;
    if (c.requests == 2) {
      EXPECT_NE(service.seen()[1].target.find("&verifycode=abcd&"), std::string::npos) << c.name;
    }
  }
}

/// The reports of a QR-code login whose dialog opening plays the user
/// (onOpen); the service waits on its own until the login thread closes it.
LoginReports QrReports(RecordingEvents& window, int* opens, std::function<void()>* onOpen) {
  LoginReports reports = LoginReportsTo(window);
  reports.qrOpened = [opens, onOpen] {
    ++*opens;
    if (*onOpen) (*onOpen)();
  };
  return reports;
}

TEST(LoginServiceQr, EachServiceRunsItsOwnQrLogin) {
  // The stand-in has no QR-code endpoints: each login fails at its first code.
  StubService service;
  WebSession firstWeb, secondWeb;
  for (WebSession* web : {&firstWeb, &secondWeb}) {
    web->setServiceOverride(service.hostPort());
    web->setDialect(ServiceDialect::kCurrent);
  }
  RecordingEvents firstWindow, secondWindow;
  int firstOpens = 0, secondOpens = 0;
  std::function<void()> onFirstOpen, onSecondOpen;
  LoginService first(firstWeb, QrReports(firstWindow, &firstOpens, &onFirstOpen));
  LoginService second(secondWeb, QrReports(secondWindow, &secondOpens, &onSecondOpen));
  onFirstOpen = [&] {
    first.loginCommand({});   // refused: this service's QR login runs
    second.loginCommand({});  // the other one's does not
  };
  first.loginCommand({});
  first.waitForWorkers();
  EXPECT_EQ(firstOpens, 1);
  EXPECT_EQ(secondOpens, 1);
  for (RecordingEvents* window : {&firstWindow, &secondWindow}) {
    EXPECT_EQ(window->statusTexts(kStatusLogin), std::vector<std::string>{LocalText("失败")});
    EXPECT_EQ(
        window->statusTexts(kStatusActivity),
        (std::vector<std::string>{LocalText("正在登陆中......"), LocalText("无法获取二维码.")}));
  }
  // Once ended, the service's QR login may run again.
  onFirstOpen = nullptr;
  first.loginCommand({});
  first.waitForWorkers();
  EXPECT_EQ(firstOpens, 2);
}

}  // namespace
}  // namespace qz
