// The verification-code window: layout of resource 1100 in pixels at 96 dpi
// (1 horizontal dialog unit = 1.5 px, 1 vertical = 1.625 px).
#include "login/qt/captcha_dialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace qz {
namespace {

int Horizontal(double units) { return static_cast<int>(std::lround(units * 1.5)); }
int Vertical(double units) { return static_cast<int>(std::lround(units * 1.625)); }

QRect DialogRect(double x, double y, double w, double h) {
  return QRect(Horizontal(x), Vertical(y), Horizontal(w), Vertical(h));
}

}  // namespace

CaptchaDialog::CaptchaDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QString::fromUtf8("登录验证"));
  setFixedSize(Horizontal(94), Vertical(58));
  setModal(false);  // no owner: every other window stays usable

  code_ = new QLineEdit(this);
  code_->setObjectName("edit1102");
  code_->setGeometry(DialogRect(3, 39, 48, 15));
  code_->setAlignment(Qt::AlignCenter);

  confirm_ = new QPushButton(QString::fromUtf8("确 定"), this);
  confirm_->setObjectName("button1103");
  confirm_->setGeometry(DialogRect(51, 39, 39, 15));
  confirm_->setDefault(true);
  connect(confirm_, &QPushButton::clicked, this, &CaptchaDialog::confirmed);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void CaptchaDialog::showPicture(const QImage& image) {
  if (picture_ != nullptr) return;
  picture_ = new QLabel(this);
  picture_->setObjectName("captchaPicture");
  picture_->setGeometry(5, 5, 130, 54);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!image.isNull()) picture_->setPixmap(QPixmap::fromImage(image));
  picture_->show();
}

void CaptchaDialog::destroyPicture() {
  delete picture_;
  picture_ = nullptr;
}

void CaptchaDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace qz
