// The login dialogs as events and requests.
#include "engine/login_bridge.h"

namespace qz {

void VerificationStep::prepare() {
  bytes_.clear();
  ended_ = false;
  std::lock_guard<std::mutex> lock(mutex_);
  code_.clear();
}

bool VerificationStep::pictureFromBytes(const std::string& bytes) {
  bytes_ = bytes;
  return !bytes.empty();
}

int VerificationStep::run() {
  events_.verificationImage(bytes_);
  events_.runEventsWhile([this] { return !ended_.load(); });
  return endValue_.load();
}

void VerificationStep::confirm(const std::string& code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    code_ = code;
  }
  confirmCode();
}

void VerificationStep::cancel() {
  if (!ended_.load()) end(0);
}

void VerificationStep::end(int value) {
  endValue_ = value;
  ended_ = true;
  events_.verificationEnded();
  events_.wake();
}

std::string VerificationStep::codeText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return code_;
}

void QrStep::open() {
  givenUp_ = false;
  closed_ = false;
  events_.qrLoginOpened();
}

void QrStep::run() {
  events_.runEventsWhile([this] { return !closed_.load(); });
}

void QrStep::close() {
  closed_ = true;
  events_.qrLoginClosed();
  events_.wake();
}

}  // namespace qz
