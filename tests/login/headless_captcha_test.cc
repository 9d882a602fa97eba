// The command line's verification dialog, and a login through the engine with it.
#include "cli/headless_captcha.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/terminal_events.h"
#include "engine/engine.h"
#include "tests/login/stub_service.h"
#include "text/code_page.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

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

/// What the dialog asked for during one step.
struct Answers {
  std::vector<std::string> codes;
  int cancels = 0;
};

TEST(HeadlessCaptchaDialog, ImageGoesToAPrivateFileThatIsRemovedAfterwards) {
  Streams io("");
  HeadlessCaptchaDialog dialog(io.in(), io.out());
  const std::string png("\x89PNG\r\n\x1a\n-rest", 13);
  std::string path;
  Answers answers;
  // At the end of input the step is cancelled: the picture is still there.
  dialog.show(
      png, [&](const std::string& code) { answers.codes.push_back(code); },
      [&] {
        ++answers.cancels;
        path = dialog.picturePath();
        ASSERT_GT(path.size(), 12u);
        EXPECT_EQ(path.substr(path.size() - 12), "/captcha.png");
        EXPECT_EQ(ReadAll(path), png);
        struct stat dir {};
        ASSERT_EQ(stat(path.substr(0, path.rfind('/')).c_str(), &dir), 0);
        EXPECT_EQ(dir.st_mode & 0777, 0700u);
      });
  EXPECT_EQ(answers.cancels, 1);
  EXPECT_TRUE(answers.codes.empty());
  EXPECT_NE(io.output().find("Verification image: " + path), std::string::npos);
  dialog.end();
  struct stat gone {};
  EXPECT_NE(stat(path.c_str(), &gone), 0);
  EXPECT_EQ(dialog.picturePath(), "");
  dialog.show("", [](const std::string&) {}, [] {});
  EXPECT_EQ(dialog.picturePath(), "");
  EXPECT_NE(io.output().find("qzalbum: cannot show the verification image: none was received"), std::string::npos);
}

TEST(HeadlessCaptchaDialog, ShortCodesAskAgainAndEndOfInputCancels) {
  Streams io("ab\n");
  HeadlessCaptchaDialog dialog(io.in(), io.out());
  Answers answers;
  dialog.show(
      "GIF89a-image", [&](const std::string& code) { answers.codes.push_back(code); },
      [&] { ++answers.cancels; });
  EXPECT_TRUE(answers.codes.empty());
  EXPECT_EQ(answers.cancels, 1);
  EXPECT_NE(io.output().find("qzalbum: cannot take the code: it has at least 4 characters"), std::string::npos);
}

class HeadlessLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service_.setImage("GIF89a-image");
    options_.service = service_.hostPort();
    options_.dialect = ServiceDialect::kClassic;
  }

  /// One login through the engine with the terminal's dialog reading input,
  /// wired as --login wires it.
  LoginResult login(Streams& io) {
    Engine engine(options_);
    TerminalEvents window;
    engine.setFrontEnd(&window);
    HeadlessCaptchaDialog dialog(io.in(), io.out());
    TerminalLoginView view;
    view.verificationImage = [&engine, &dialog](const std::string& bytes) {
      dialog.show(
          bytes, [&engine](const std::string& code) { engine.confirmCode(code); },
          [&engine] { engine.cancelLogin(); });
    };
    view.verificationEnded = [&dialog] { dialog.end(); };
    window.setLoginView(&view);
    const LoginResult result = window.runLogin([&] { engine.login({"10001", "secret"}); });
    window.setLoginView(nullptr);
    engine.setFrontEnd(nullptr);
    return result;
  }

  StubService service_;
  EngineOptions options_;
};

TEST_F(HeadlessLoginTest, ShortCodesAskAgainAndTheOutcomeIsReturned) {
  struct Case {
    const char* name;
    const char* input;
    const char* answer;
    LoginOutcome outcome;
    const char* code;  // what the service saw after "verifycode="
  } cases[] = {
      {"success", "ab\r\n验\nabcd\n", "登录成功", LoginOutcome::kSucceeded, "abcd"},
      {"chinese_code", "验证\n", "登录成功", LoginOutcome::kSucceeded, "\xE9\xAA\x8C\xE8\xAF\x81"},
      {"wrong_password", "wxyz\n", "密码错误", LoginOutcome::kFailed, "wxyz"},
      {"no_code", "", "登录成功", LoginOutcome::kCancelled, nullptr},
  };
  for (const Case& c : cases) {
    Streams io(c.input);
    service_.setLoginAnswer(c.answer);
    size_t seenBefore = service_.seen().size();
    EXPECT_EQ(login(io).outcome, c.outcome) << c.name;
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
