// Malformed verification images: garbage bytes, nothing, a truncated JPEG.
// The headless dialog shows no picture for them, and the login attempt goes
// on to the answer the service gives.
#include <gtest/gtest.h>

#include "cli/headless_captcha.h"
#include "login/login_service.h"
#include "sim/captcha_image.h"
#include "tests/badinput/raw_service.h"
#include "tests/support/recording_front_end.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::kLoginNumberField;
using testing::kPasswordField;

using testing::RawService;
using testing::RecordingFrontEnd;

struct ImageCase {
  const char* name;
  std::string bytes;
  bool picture;  // whether the dialog shows a picture
};

std::vector<ImageCase> ImageCases() {
  const std::string jpeg = sim::DrawCaptchaImage("ABCD", 7);
  return {
      {"garbage", "\x13\x37 this is no image at all \xFF\xFE", false},
      {"empty", "", false},
      {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2), false},
      {"JPEG head only", "\xFF\xD8\xFF", false},
      {"HTML error page", "<html><body>502 Bad Gateway</body></html>", false},
      {"whole JPEG", jpeg, true},
  };
}

TEST(MalformedCaptcha, HeadlessDialogShowsNoPictureForBrokenBytes) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  for (const ImageCase& c : ImageCases()) {
    HeadlessCaptchaDialog dialog(nullptr, out);
    EXPECT_EQ(dialog.pictureFromBytes(c.bytes), c.picture) << c.name;
    EXPECT_EQ(dialog.picturePath().empty(), !c.picture) << c.name;
  }
  std::fclose(out);
}

/// A dialog whose picture is decided by the headless dialog and whose user
/// types "ABCD" and confirms.
class RecordingCaptcha final : public CaptchaDialogOps {
 public:
  void prepare() override { headless_.prepare(); }
  bool pictureFromBytes(const std::string& bytes) override {
    pictures.push_back(headless_.pictureFromBytes(bytes));
    return pictures.back();
  }
  void showPicture() override {}
  int run() override {
    code_ = "ABCD";
    confirmCode();
    return 1;
  }
  void end(int) override {}
  std::string codeText() override { return code_; }
  void destroyPicture() override { headless_.destroyPicture(); }

  std::vector<bool> pictures;

 private:
  std::FILE* out_ = std::tmpfile();
  HeadlessCaptchaDialog headless_{nullptr, out_};
  std::string code_;
};

TEST(MalformedCaptcha, LoginGoesOnToTheServicesAnswer) {
  struct Answer {
    const char* name;
    std::string body;
    const char* status;
  };
  const std::vector<Answer> answers = {
      {"success", "ptuiCB('0','0','http://x/','0','登录成功！', '10001');", "已登录"},
      {"wrong code", "ptuiCB('4','0','','0','您输入的验证码不正确，请重新输入。', '');", "失败"},
  };
  RecordingFrontEnd ui;
  ui.window.setEditText(kLoginNumberField, "10001");
  ui.window.setEditText(kPasswordField, "pw");
  for (const ImageCase& image : ImageCases()) {
    for (const Answer& answer : answers) {
      SCOPED_TRACE(std::string(image.name) + " / " + answer.name);
      RawService service;
      service.serveBytes("/getimage", image.bytes);
      service.onGet("/login", [&answer](const httplib::Request&, httplib::Response& res) {
        res.set_content(answer.body, "text/html; charset=utf-8");
      });
      ASSERT_TRUE(service.start());
      ui.engine.web().setServiceOverride(service.hostPort());
      RecordingCaptcha dialog;
      ui.engine.setLoginDialogs(&dialog, nullptr);
      ui.engine.login(ui.loginRequest());
      ui.engine.loginService().waitForWorkers();
      ui.engine.setLoginDialogs(nullptr, nullptr);
      EXPECT_EQ(dialog.pictures, std::vector<bool>{image.picture});
      EXPECT_EQ(ui.window.lastStatus(kStatusLogin), answer.status);
      EXPECT_EQ(ui.window.lastStatus(kStatusActivity), "登录操作已经完毕......");
    }
  }
}

}  // namespace
}  // namespace qz
