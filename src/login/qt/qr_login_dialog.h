// QrLoginDialog: the verification window of the QR-code login in Qt.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qz {

/// "登录验证": the QR code, the polling state under it, and "放弃登录".
/// Closing the window gives up too.
class QrLoginDialog final : public QDialog {
  Q_OBJECT

 public:
  /// Side of the code's square, in pixels.
  static constexpr int kPictureSide = 220;

  QrLoginDialog();
  QLabel* picture() const { return picture_; }
  QLabel* state() const { return state_; }
  QPushButton* giveUpButton() const { return giveUp_; }

 signals:
  void gaveUp();

 public slots:
  void reject() override;  // Escape and the close box give up

 private:
  QLabel* picture_;
  QLabel* state_;
  QPushButton* giveUp_;
};

}  // namespace qz
