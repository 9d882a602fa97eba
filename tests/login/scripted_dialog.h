// A verification dialog for login tests: the service's dialog steps come
// here, and onRun, called while the image is shown, plays the user.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "login/login_service.h"
#include "tests/support/recording_front_end.h"

namespace qz::testing {

class ScriptedDialog {
 public:
  /// The reports of a service whose texts go to events and whose dialog is
  /// this one; attach() the service before its first login.
  LoginReports reports(RecordingEvents& events) {
    LoginReports reports = LoginReportsTo(events);
    reports.verificationImage = [this](const std::string& bytes) { show(bytes); };
    reports.verificationEnded = [this] {
      ended = true;
      ++ends;
    };
    reports.loggedIn = [this](const LoginResult& result) {
      std::lock_guard<std::mutex> lock(mutex_);
      results_.push_back(result);
    };
    return reports;
  }
  void attach(LoginService& login) { login_ = &login; }

  /// Types code and presses the button.
  void confirm(const std::string& typed) {
    code = typed;
    login_->confirmCode(code);
  }
  /// Closes the dialog without a code.
  void cancel() { login_->cancel(); }

  /// How the attempts ended, in order (login threads).
  std::vector<LoginResult> results() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_;
  }

  std::function<void()> onRun;
  std::string code;                   // the code field
  std::vector<std::string> pictures;  // the image bytes of each step
  int runs = 0, ends = 0;
  bool ended = false;

 private:
  /// A step: the field emptied, the user's turn; a user who leaves the step
  /// open closes the dialog.
  void show(const std::string& bytes) {
    ++runs;
    ended = false;
    code.clear();
    pictures.push_back(bytes);
    if (onRun) onRun();
    if (!ended) cancel();
  }

  LoginService* login_ = nullptr;
  std::mutex mutex_;
  std::vector<LoginResult> results_;  // guarded by mutex_
};

}  // namespace qz::testing
