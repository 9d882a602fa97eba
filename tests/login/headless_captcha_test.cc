// The command line's verification dialog and login run.
#include "cli/headless_captcha.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/login/stub_service.h"
#include "tests/support/recording_front_end.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::kLoginNumberField;
using testing::kPasswordField;

using testing::RecordingEvents;
using testing::StubService;

// stdio streams over strings, closed at the end of the test.
class Streams {
 public:
  explicit Streams(const std::string& input) : input_(input) {
    in_ = fmemopen(input_.data(), input_.size(), "r");
    out_ = open_memstream(&outBuffer_, &outSize_);
  }
  ~Streams() {
    std::fclose(in_);
    std::fclose(out_);
    free(outBuffer_);
  }
  std::FILE* in() { return in_; }
  std::FILE* out() { return out_; }
  std::string output() {
    std::fflush(out_);
    return std::string(outBuffer_, outSize_);
  }

 private:
  std::string input_;
  std::FILE* in_;
  std::FILE* out_;
  char* outBuffer_ = nullptr;
  size_t outSize_ = 0;
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(HeadlessCaptchaDialog, ImageGoesToAPrivateFileThatIsRemovedAfterwards) {
  Streams io("");
  HeadlessCaptchaDialog dialog(io.in(), io.out());
  const std::string png("\x89PNG\r\n\x1a\n-rest", 13);
  ASSERT_TRUE(dialog.pictureFromBytes(png));
  std::string path = dialog.picturePath();
  EXPECT_EQ(path.substr(path.size() - 12), "/captcha.png");
  EXPECT_EQ(ReadAll(path), png);
  struct stat dir {};
  ASSERT_EQ(stat(path.substr(0, path.rfind('/')).c_str(), &dir), 0);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
  EXPECT_NE(io.output().find("Verification image: " + path), std::string::npos);
  dialog.destroyPicture();
  struct stat gone {};
  EXPECT_NE(stat(path.c_str(), &gone), 0);
  EXPECT_FALSE(dialog.pictureFromBytes(""));
  EXPECT_EQ(dialog.picturePath(), "");
}

TEST(HeadlessCaptchaDialog, EndOfInputEndsTheWaitWithoutAWorker) {
  Streams io("ab\n");
  HeadlessCaptchaDialog dialog(io.in(), io.out());
  RecordingEvents window;
  WebSession web;
  LoginService login(web, &dialog, nullptr, LoginReportsTo(window));
  dialog.prepare();
  EXPECT_EQ(dialog.run(), 0);
  EXPECT_EQ(login.workersStarted(), 0u);
  EXPECT_EQ(dialog.codeText(), "ab");
}

class HeadlessLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web_.setServiceOverride(service_.hostPort());
    window_.setEditText(kLoginNumberField, "10001");
    window_.setEditText(kPasswordField, "secret");
    service_.setImage("GIF89a-image");
  }
  RecordingEvents window_;
  StubService service_;
  WebSession web_;
};

TEST_F(HeadlessLoginTest, ShortCodesAskAgainAndTheOutcomeIsReturned) {
  struct Case {
    const char* name;
    const char* input;
    const char* answer;
    bool ok;
    const char* code;  // what the service saw after "verifycode="
  } cases[] = {
      {"success", "ab\r\n验\nabcd\n", "登录成功", true, "abcd"},
      {"chinese_code", "验证\n", "登录成功", true, "\xE9\xAA\x8C\xE8\xAF\x81"},
      {"wrong_password", "wxyz\n", "密码错误", false, "wxyz"},
      {"no_code", "", "登录成功", false, nullptr},
  };
  for (const Case& c : cases) {
    Streams io(c.input);
    HeadlessCaptchaDialog dialog(io.in(), io.out());
    LoginService login(web_, &dialog, nullptr, LoginReportsTo(window_));
    service_.setLoginAnswer(c.answer);
    size_t seenBefore = service_.seen().size();
    EXPECT_EQ(RunHeadlessLogin(login, LoginRequestFrom(window_)), c.ok) << c.name;
    auto seen = service_.seen();
    std::string out = io.output();
    EXPECT_NE(out.find("Verification image: "), std::string::npos) << c.name;
    if (c.code == nullptr) {
      EXPECT_EQ(seen.size(), seenBefore + 1) << c.name;  // the image only
      continue;
    }
    ASSERT_EQ(seen.size(), seenBefore + 2) << c.name;
    // The code as typed (UTF-8 on the terminal, GBK in the address).
    std::string typed = Utf8ToLocal(c.code);
    EXPECT_NE(seen.back().target.find("&verifycode=" + typed + "&"), std::string::npos) << c.name;
  }
}

TEST(ReadPassword, TakesTheEnvironmentVariable) {
  setenv("QZALBUM_PASSWORD", "pass中文", 1);
  EXPECT_EQ(ReadPassword(), LocalText("pass中文"));
  unsetenv("QZALBUM_PASSWORD");
}

}  // namespace
}  // namespace qz
