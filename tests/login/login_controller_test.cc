// LoginCommand, CaptchaConfirm and LoginWorker over a scripted dialog and a
// loopback stand-in of the login endpoints.
#include "login/login_controller.h"

#include <gtest/gtest.h>

#include "tests/login/scripted_dialog.h"
#include "tests/login/stub_service.h"
#include "tests/support/recording_front_end.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/process_web_session.h"

namespace qz {
namespace {

using testing::RecordingFrontEnd;
using testing::ScriptedDialog;
using testing::StubService;

class LoginControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessWebSession().setServiceOverride(service_.hostPort());
    InstallCaptchaDialog(&dialog_);
    window_.setEditText(kLoginNumberEdit, "10001");
    window_.setEditText(kPasswordEdit, "secret");
    service_.setImage("image-bytes");
  }
  void TearDown() override {
    WaitForLoginWorkers();
    InstallCaptchaDialog(nullptr);
    ProcessWebSession().setServiceOverride("");
  }

  std::string local(const char* utf8) { return LocalText(utf8); }

  RecordingFrontEnd ui_;
  testing::RecordingEvents& window_ = ui_.window;
  StubService service_;
  ScriptedDialog dialog_;
};

TEST_F(LoginControllerTest, EmptyFieldsShowOneMessageAndSendNothing) {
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
    window_.setEditText(kLoginNumberEdit, c.number);
    window_.setEditText(kPasswordEdit, c.password);
    LoginCommand();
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

TEST_F(LoginControllerTest, ImageRequestCarriesTheNumberAndFeedsThePicture) {
  std::uint64_t before = LoginWorkersStarted();
  window_.setEditText(kLoginNumberEdit, "007");
  LoginCommand();
  auto seen = service_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/getimage?aid=15000101&uin=007");
  EXPECT_EQ(seen[0].referer, "");
  EXPECT_EQ(dialog_.prepared, 1);
  ASSERT_EQ(dialog_.pictures.size(), 1u);
  EXPECT_EQ(dialog_.pictures[0], "image-bytes");
  EXPECT_EQ(dialog_.shown, 1);
  EXPECT_EQ(LoginWorkersStarted(), before);  // nothing confirmed
}

TEST_F(LoginControllerTest, ShortCodeIsIgnoredAndFourBytesStartOneWorker) {
  std::uint64_t before = LoginWorkersStarted();
  dialog_.onRun = [&] {
    dialog_.confirm("abc");
    EXPECT_FALSE(dialog_.ended);
    EXPECT_EQ(LoginWorkersStarted(), before);
    dialog_.confirm(local("验证"));  // two Chinese characters are 4 bytes
    EXPECT_TRUE(dialog_.ended);
  };
  LoginCommand();
  WaitForLoginWorkers();
  EXPECT_EQ(LoginWorkersStarted(), before + 1);
  EXPECT_EQ(dialog_.endValue, 1);
  EXPECT_EQ(dialog_.destroyed, 1);
}

TEST_F(LoginControllerTest, LoginRequestIsExactlyTheServiceAddress) {
  service_.setLoginAnswer("ptuiCB('0','0','','0','登录成功！', '');");
  dialog_.onRun = [&] { dialog_.confirm("abcd"); };
  LoginCommand();
  WaitForLoginWorkers();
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

TEST_F(LoginControllerTest, OutcomeGoesToStatusPartsZeroAndOne) {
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
    LoginCommand();
    WaitForLoginWorkers();
    EXPECT_EQ(window_.statusTexts(kStatusLogin), std::vector<std::string>{local(c.outcome)})
        << c.name;
    EXPECT_EQ(
        window_.statusTexts(kStatusActivity),
        (std::vector<std::string>{local("正在登陆中......"), local("登录操作已经完毕......")}))
        << c.name;
    EXPECT_EQ(LastLoginSucceeded(), std::string(c.outcome) == "已登录") << c.name;
  }
  EXPECT_EQ(dialog_.pictures.back(), "");  // the stopped server gave no image
}

TEST_F(LoginControllerTest, SecondStartWhileTheDialogWaitsIsRefused) {
  std::uint64_t before = LoginWorkersStarted();
  dialog_.onRun = [&] {
    dialog_.code = "wxyz";
    LoginCommand();                   // the user clicks "登 录" again while the dialog waits
    EXPECT_EQ(dialog_.code, "wxyz");  // the running dialog is untouched
    dialog_.confirm("abcd");
  };
  LoginCommand();
  WaitForLoginWorkers();
  EXPECT_EQ(dialog_.prepared, 1);
  EXPECT_EQ(dialog_.runs, 1);
  EXPECT_EQ(service_.seen().size(), 2u);  // one image, one login
  EXPECT_EQ(LoginWorkersStarted(), before + 1);
  EXPECT_TRUE(window_.messageBoxes().empty());
  // After the wait has ended, a new start works again.
  LoginCommand();
  WaitForLoginWorkers();
  EXPECT_EQ(dialog_.runs, 2);
}

}  // namespace
}  // namespace qz
