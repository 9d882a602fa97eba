// The login's windows over the login events.
#include "login/qt/qt_login_dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QThread>

#include "login/qt/captcha_dialog.h"
#include "login/qt/qr_login_dialog.h"
#include "text/code_page.h"

namespace qz {
namespace {

/// The image in bytes; a null image when they are none.
QImage ImageFrom(const std::string& bytes) {
  QImage image;
  if (!bytes.empty())
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  return image;
}

}  // namespace

QtLoginDialogs::QtLoginDialogs(LoginDialogRequests requests, QObject* parent)
    : QObject(parent), requests_(std::move(requests)) {}

QtLoginDialogs::~QtLoginDialogs() = default;

void QtLoginDialogs::onOwnThread(const std::function<void()>& f) {
  if (QThread::currentThread() == thread()) return f();
  QMetaObject::invokeMethod(this, f, Qt::BlockingQueuedConnection);
}

void QtLoginDialogs::verificationImage(const std::string& bytes) {
  onOwnThread([this, &bytes] {
    const QImage picture = ImageFrom(bytes);  // each attempt starts with its own
    if (captcha_) {
      captcha_->codeEdit()->clear();
    } else {
      captcha_ = std::make_unique<CaptchaDialog>();
      connect(captcha_.get(), &CaptchaDialog::confirmed, this, [this] {
        const QByteArray code = captcha_->codeEdit()->text().toUtf8();
        if (requests_.confirmCode) requests_.confirmCode(Utf8ToLocal(code.toStdString()));
      });
      captcha_->show();  // the window is visible from its creation on
    }
    captcha_->showPicture(picture);
    captcha_->show();
    captcha_->raise();
    captcha_->activateWindow();
    captcha_->codeEdit()->setFocus();
  });
}

void QtLoginDialogs::verificationEnded() {
  onOwnThread([this] {
    if (!captcha_) return;
    captcha_->destroyPicture();
    captcha_->hide();
  });
}

void QtLoginDialogs::qrLoginOpened() {
  onOwnThread([this] {
    if (!qr_) {
      qr_ = std::make_unique<QrLoginDialog>();
      connect(qr_.get(), &QrLoginDialog::gaveUp, this, [this] {
        if (requests_.cancel) requests_.cancel();
        qr_->state()->setText(QString::fromUtf8("正在放弃登录......"));
      });
    }
    qr_->picture()->clear();
    qr_->state()->setText(QString::fromUtf8("正在获取二维码......"));
    qr_->show();
    qr_->raise();
    qr_->activateWindow();
  });
}

void QtLoginDialogs::qrCode(const std::string& png) {
  QMetaObject::invokeMethod(
      this,
      [this, png] {
        const QImage image = ImageFrom(png);
        if (!qr_ || image.isNull()) return;
        // Whole pixels a module stay sharp: scale without smoothing.
        const int side = QrLoginDialog::kPictureSide;
        qr_->picture()->setPixmap(QPixmap::fromImage(
            image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation)));
      },
      Qt::QueuedConnection);
}

void QtLoginDialogs::qrState(const std::string& text) {
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QMetaObject::invokeMethod(
      this,
      [this, shown] {
        if (qr_) qr_->state()->setText(shown);
      },
      Qt::QueuedConnection);
}

void QtLoginDialogs::qrLoginClosed() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (qr_) qr_->hide();
      },
      Qt::QueuedConnection);
}

void QtLoginDialogs::deliverQueued() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

}  // namespace qz
