// The login service's dialogs as engine events: the verification dialog and
// the QR-code dialog are the front end's, driven by events out and requests
// in (Engine::confirmCode, Engine::cancelLogin); the waits are the engine's,
// in the front end's runEventsWhile.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "login/captcha_dialog_ops.h"
#include "login/qr_dialog_ops.h"
#include "ui/engine_events.h"

namespace qz {

class VerificationStep final : public CaptchaDialogOps {
 public:
  explicit VerificationStep(EngineEvents& events) : events_(events) {}

  /// The confirm button with its code text.
  void confirm(const std::string& code);
  /// The close box: the step ends without a code.
  void cancel();

  void prepare() override;
  bool pictureFromBytes(const std::string& bytes) override;
  void showPicture() override {}
  int run() override;
  void end(int value) override;
  std::string codeText() override;
  void destroyPicture() override {}

 private:
  EngineEvents& events_;
  std::string bytes_;  // the window thread's own
  std::mutex mutex_;
  std::string code_;  // guarded by mutex_
  std::atomic<bool> ended_{false};
  std::atomic<int> endValue_{0};
};

class QrStep final : public QrDialogOps {
 public:
  explicit QrStep(EngineEvents& events) : events_(events) {}

  /// The give-up button: the login ends at its next poll.
  void giveUp() { givenUp_ = true; }

  void showCode(const std::string& png) override { events_.qrCode(png); }
  void showState(QrState state, const std::string& text) override {
    events_.qrState(state, text);
  }
  bool givenUp() override { return givenUp_.load(); }
  void open() override;
  void run() override;
  void close() override;

 private:
  EngineEvents& events_;
  std::atomic<bool> givenUp_{false};
  std::atomic<bool> closed_{false};
};

}  // namespace qz
