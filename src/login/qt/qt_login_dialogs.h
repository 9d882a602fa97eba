// QtLoginDialogs: the login's two windows in Qt (the verification code, the
// QR code) as the engine's login events show them, their buttons sending the
// login's requests.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace qz {

class CaptchaDialog;
class QrLoginDialog;

/// What the dialogs' buttons ask for.
struct LoginDialogRequests {
  /// "确 定" with the code as typed (local code page).
  std::function<void(const std::string& code)> confirmCode;
  /// "放弃登录" (and Escape or the close box of the QR-code window).
  std::function<void()> cancel;
};

/// Made on the window thread. An event may come from any thread: the QR-code
/// login thread's (qrCode, qrState, qrLoginClosed) are queued to the window
/// thread without waiting, in order; the others run there, the caller
/// waiting.
class QtLoginDialogs final : public QObject {
 public:
  explicit QtLoginDialogs(LoginDialogRequests requests, QObject* parent = nullptr);
  ~QtLoginDialogs() override;

  /// Creates the verification window when it does not exist (visible from
  /// then on), else empties its code field; shows the picture decoded from
  /// bytes (an empty one when they are no picture) and brings it up with the
  /// focus in the code field.
  void verificationImage(const std::string& bytes);
  /// Removes the picture and hides the window.
  void verificationEnded();
  /// Shows the QR-code window without a code, "正在获取二维码......" under it.
  void qrLoginOpened();
  /// A new code (PNG bytes), scaled to whole pixels a module.
  void qrCode(const std::string& png);
  /// The state under the code (UTF-8).
  void qrState(const std::string& text);
  /// Hides the QR-code window.
  void qrLoginClosed();
  /// Carries out the queued events now (window thread), so that a wait which
  /// ends after qrLoginClosed finds the window hidden.
  void deliverQueued();

  /// The windows; null before their first event.
  CaptchaDialog* verificationDialog() const { return captcha_.get(); }
  QrLoginDialog* qrDialog() const { return qr_.get(); }

 private:
  /// Runs f on this object's thread; the caller waits.
  void onOwnThread(const std::function<void()>& f);

  const LoginDialogRequests requests_;
  std::unique_ptr<CaptchaDialog> captcha_;
  std::unique_ptr<QrLoginDialog> qr_;
};

}  // namespace qz
