// A verification dialog for login tests whose run() plays the user.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "login/captcha_dialog_ops.h"

namespace qz::testing {

/// run() calls onRun, which types codes and confirms them.
class ScriptedDialog final : public CaptchaDialogOps {
 public:
  void prepare() override {
    ++prepared;
    code.clear();
  }
  bool pictureFromBytes(const std::string& bytes) override {
    pictures.push_back(bytes);
    return !bytes.empty();
  }
  void showPicture() override { ++shown; }
  int run() override {
    ++runs;
    ended = false;
    if (onRun) onRun();
    return ended ? endValue : 0;
  }
  void end(int value) override {
    ended = true;
    endValue = value;
  }
  std::string codeText() override { return code; }
  void destroyPicture() override { ++destroyed; }

  /// Types code and presses the button.
  void confirm(const std::string& typed) {
    code = typed;
    confirmCode();
  }

  std::function<void()> onRun;
  std::string code;
  std::vector<std::string> pictures;
  int prepared = 0, shown = 0, runs = 0, destroyed = 0, endValue = 0;
  bool ended = false;
};

}  // namespace qz::testing
