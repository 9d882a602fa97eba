// The QR-code login window and its queued operations.
#include "login/qt/qr_login_dialog.h"

#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace qz {
namespace {

constexpr int kPictureSide = 220;

}  // namespace

QrLoginDialog::QrLoginDialog() {
  setWindowTitle(QString::fromUtf8("登录验证"));
  auto* layout = new QVBoxLayout(this);
  picture_ = new QLabel(this);
  picture_->setFixedSize(kPictureSide, kPictureSide);
  picture_->setAlignment(Qt::AlignCenter);
  state_ = new QLabel(QString::fromUtf8("正在获取二维码......"), this);
  state_->setWordWrap(true);
  giveUp_ = new QPushButton(QString::fromUtf8("放弃登录"), this);
  layout->addWidget(picture_, 0, Qt::AlignHCenter);
  layout->addWidget(state_);
  layout->addWidget(giveUp_);
  connect(giveUp_, &QPushButton::clicked, this, &QrLoginDialog::gaveUp);
}

void QrLoginDialog::reject() { emit gaveUp(); }

QtQrDialogOps::QtQrDialogOps() = default;
QtQrDialogOps::~QtQrDialogOps() = default;

void QtQrDialogOps::showCode(const std::string& png) {
  QMetaObject::invokeMethod(
      &anchor_,
      [this, png] {
        QImage image;
        if (!dialog_ || !image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                            static_cast<int>(png.size())))
          return;
        // Whole pixels a module stay sharp: scale without smoothing.
        dialog_->picture()->setPixmap(QPixmap::fromImage(
            image.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::FastTransformation)));
      },
      Qt::QueuedConnection);
}

void QtQrDialogOps::showState(QrState /*state*/, const std::string& text) {
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QMetaObject::invokeMethod(
      &anchor_,
      [this, shown] {
        if (dialog_) dialog_->state()->setText(shown);
      },
      Qt::QueuedConnection);
}

void QtQrDialogOps::open() {
  givenUp_ = false;
  closed_ = false;
  if (!dialog_) {
    dialog_ = std::make_unique<QrLoginDialog>();
    QObject::connect(dialog_.get(), &QrLoginDialog::gaveUp, &anchor_, [this] {
      givenUp_ = true;
      dialog_->state()->setText(QString::fromUtf8("正在放弃登录......"));
    });
  }
  dialog_->picture()->clear();
  dialog_->state()->setText(QString::fromUtf8("正在获取二维码......"));
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void QtQrDialogOps::run() {
  if (closed_) return;
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
}

void QtQrDialogOps::close() {
  QMetaObject::invokeMethod(
      &anchor_,
      [this] {
        closed_ = true;
        if (loop_ != nullptr) loop_->exit(0);
        if (dialog_) dialog_->hide();
      },
      Qt::QueuedConnection);
}

}  // namespace qz
