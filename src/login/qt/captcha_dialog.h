// CaptchaDialog: the verification-code window (dialog resource 1100) in Qt.
#pragma once

#include <QDialog>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz {

/// Top-level, unowned window "登录验证" with the code edit 1102, the button
/// 1103 "确 定" and, while an image is shown, the picture control at 5, 5,
/// 130 x 54 px. No close box; Escape and close requests are ignored, so it
/// ends only through the button.
class CaptchaDialog final : public QDialog {
  Q_OBJECT

 public:
  CaptchaDialog();

  QLineEdit* codeEdit() const { return code_; }
  QPushButton* confirmButton() const { return confirm_; }
  /// The picture control; null when none is shown.
  QLabel* picture() const { return picture_; }
  /// Creates the picture control showing image (may be null) when none
  /// exists; an existing one is kept as it is.
  void showPicture(const QImage& image);
  void destroyPicture();

 signals:
  /// The button was pressed (or Enter typed in the edit).
  void confirmed();

 public slots:
  void reject() override {}  // Escape does not close the dialog

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLineEdit* code_;
  QPushButton* confirm_;
  QLabel* picture_ = nullptr;
};

}  // namespace qz
