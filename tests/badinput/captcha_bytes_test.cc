// Malformed verification images: garbage bytes, nothing, a truncated JPEG.
// The headless dialog shows no picture for them, and the login attempt goes
// on to the answer the service gives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "cli/headless_captcha.h"
#include "engine/engine.h"
#include "sim/captcha_image.h"
#include "tests/badinput/raw_service.h"
#include "text/code_page.h"

namespace qz {
namespace {

using testing::RawService;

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

/// A file to read codes from: "ABCD" and a line end.
std::FILE* CodeInput() {
  std::FILE* in = std::tmpfile();
  if (in == nullptr) return nullptr;
  std::fputs("ABCD\n", in);
  std::rewind(in);
  return in;
}

TEST(MalformedCaptcha, HeadlessDialogShowsNoPictureForBrokenBytes) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  for (const ImageCase& c : ImageCases()) {
    std::FILE* in = CodeInput();
    ASSERT_NE(in, nullptr);
    HeadlessCaptchaDialog dialog(in, out);
    std::vector<bool> pictures;
    dialog.show(
        c.bytes,
        [&](const std::string& code) {
          EXPECT_EQ(code, "ABCD");
          pictures.push_back(!dialog.picturePath().empty());
          dialog.end();
        },
        [] { ADD_FAILURE() << "cancelled"; });
    EXPECT_EQ(pictures, std::vector<bool>{c.picture}) << c.name;
    EXPECT_TRUE(dialog.picturePath().empty()) << c.name << ": the picture outlived the dialog";
    std::fclose(in);
  }
  std::fclose(out);
}

/// A front end whose verification dialog is the headless one, its user
/// typing "ABCD": records whether each image was shown as a picture, and
/// the login's end.
class CaptchaFrontEnd final : public EngineEvents {
 public:
  explicit CaptchaFrontEnd(Engine& engine) : engine_(engine) {}
  ~CaptchaFrontEnd() override { std::fclose(in_); }

  void verificationImage(const std::string& bytes) override {
    dialog_.show(
        bytes,
        [this](const std::string& code) {
          pictures.push_back(!dialog_.picturePath().empty());
          engine_.confirmCode(code);
        },
        [this] { engine_.cancelLogin(); });
  }
  void verificationEnded() override { dialog_.end(); }
  void loggedIn(const LoginResult& result) override {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = result;
    ended_ = true;
  }
  void setStatus(int part, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    status_[part] = LocalToUtf8(text);
  }
  void clearAlbums() override {}
  void addAlbum(const AlbumRow&) override {}
  void showMessage(const std::string&, const std::string&) override {}
  void runtimeError(const std::string&) override {}
  void runEventsWhile(const std::function<bool()>& busy) override {
    while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  /// Waits for the end of the login (from the login thread).
  LoginResult waitForLogin() {
    runEventsWhile([this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return !ended_;
    });
    return result_;
  }
  std::string status(int part) {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_[part];
  }

  std::vector<bool> pictures;  // the login's thread's: read after it ended

 private:
  Engine& engine_;
  std::FILE* in_ = CodeInput();
  std::FILE* out_ = std::tmpfile();
  HeadlessCaptchaDialog dialog_{in_, out_};
  std::mutex mutex_;
  bool ended_ = false;           // guarded by mutex_
  LoginResult result_;           // guarded by mutex_
  std::map<int, std::string> status_;  // guarded by mutex_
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
  for (const ImageCase& image : ImageCases()) {
    for (const Answer& answer : answers) {
      SCOPED_TRACE(std::string(image.name) + " / " + answer.name);
      RawService service;
      service.serveBytes("/getimage", image.bytes);
      service.onGet("/login", [&answer](const httplib::Request&, httplib::Response& res) {
        res.set_content(answer.body, "text/html; charset=utf-8");
      });
      ASSERT_TRUE(service.start());
      EngineOptions options;
      options.dialect = ServiceDialect::kClassic;
      options.service = service.hostPort();
      Engine engine(options);
      CaptchaFrontEnd ui(engine);
      engine.setFrontEnd(&ui);
      engine.login({"10001", "pw"});
      const LoginResult result = ui.waitForLogin();
      engine.setFrontEnd(nullptr);
      EXPECT_EQ(result.outcome, answer.status == std::string("已登录") ? LoginOutcome::kSucceeded
                                                                       : LoginOutcome::kFailed);
      EXPECT_EQ(ui.pictures, std::vector<bool>{image.picture});
      EXPECT_EQ(ui.status(kStatusLogin), answer.status);
      EXPECT_EQ(ui.status(kStatusActivity), "登录操作已经完毕......");
    }
  }
}

}  // namespace
}  // namespace qz
