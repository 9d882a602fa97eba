// The dialog operations of the login over the Qt window, with the nested
// wait as a QEventLoop.
#include "login/qt/qt_captcha_dialog_ops.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QThread>

#include "login/qt/captcha_dialog.h"
#include "text/code_page.h"

namespace qz {

QtCaptchaDialogOps::QtCaptchaDialogOps() = default;

QtCaptchaDialogOps::~QtCaptchaDialogOps() = default;

void QtCaptchaDialogOps::prepare() {
  picture_ = QImage();  // each attempt starts with an empty picture
  if (dialog_) {
    dialog_->codeEdit()->clear();
    return;
  }
  dialog_ = std::make_unique<CaptchaDialog>();
  QObject::connect(dialog_.get(), &CaptchaDialog::confirmed, &anchor_, [this] { confirmCode(); });
  dialog_->show();  // the window is visible from its creation on
}

bool QtCaptchaDialogOps::pictureFromBytes(const std::string& bytes) {
  QImage image;
  if (bytes.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                           static_cast<int>(bytes.size()))) {
    return false;
  }
  picture_ = image;
  return true;
}

void QtCaptchaDialogOps::showPicture() {
  if (dialog_) dialog_->showPicture(picture_);
}

int QtCaptchaDialogOps::run() {
  if (!dialog_) return 0;
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  dialog_->codeEdit()->setFocus();
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
  return endValue_;
}

void QtCaptchaDialogOps::end(int value) {
  endValue_ = value;
  if (loop_ != nullptr) loop_->exit(value);
  if (dialog_) dialog_->hide();
}

std::string QtCaptchaDialogOps::codeOnWindowThread() const {
  if (!dialog_) return {};
  return Utf8ToLocal(dialog_->codeEdit()->text().toUtf8().toStdString());
}

std::string QtCaptchaDialogOps::codeText() {
  if (QThread::currentThread() == anchor_.thread()) return codeOnWindowThread();
  std::string code;
  QMetaObject::invokeMethod(
      &anchor_, [this, &code] { code = codeOnWindowThread(); }, Qt::BlockingQueuedConnection);
  return code;
}

void QtCaptchaDialogOps::destroyPicture() {
  if (dialog_) dialog_->destroyPicture();
}

}  // namespace qz
