// QtCaptchaDialogOps: the login's dialog operations over the Qt
// verification window.
#pragma once

#include <QImage>
#include <QObject>
#include <memory>

#include "login/captcha_dialog_ops.h"

class QEventLoop;

namespace qz {

class CaptchaDialog;

/// Made on the window thread. Every operation but codeText() runs there;
/// codeText() from another thread blocks on a queued call to it.
class QtCaptchaDialogOps final : public CaptchaDialogOps {
 public:
  QtCaptchaDialogOps();
  ~QtCaptchaDialogOps() override;

  void prepare() override;
  bool pictureFromBytes(const std::string& bytes) override;
  void showPicture() override;
  int run() override;
  void end(int value) override;
  std::string codeText() override;
  void destroyPicture() override;

  /// The window; null before the first prepare().
  CaptchaDialog* dialog() const { return dialog_.get(); }

 private:
  std::string codeOnWindowThread() const;

  QObject anchor_;  // lives on the window thread; target of queued calls
  std::unique_ptr<CaptchaDialog> dialog_;
  QImage picture_;
  QEventLoop* loop_ = nullptr;
  int endValue_ = 0;
};

}  // namespace qz
