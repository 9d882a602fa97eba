// The QR-code login window.
#include "login/qt/qr_login_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qz {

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

}  // namespace qz
