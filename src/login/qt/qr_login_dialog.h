// QrLoginDialog: the verification window of the QR-code login in Qt, and
// its operations for the login command.
#pragma once

#include <QDialog>
#include <QObject>
#include <atomic>
#include <memory>

#include "login/qr_dialog_ops.h"

class QEventLoop;
class QLabel;
class QPushButton;

namespace qz {

/// "登录验证": the QR code, the polling state under it, and "放弃登录".
/// Closing the window gives up too.
class QrLoginDialog final : public QDialog {
  Q_OBJECT

 public:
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

/// Made on the window thread; the view operations queue their work onto it.
class QtQrDialogOps final : public QrDialogOps {
 public:
  QtQrDialogOps();
  ~QtQrDialogOps() override;

  void showCode(const std::string& png) override;
  void showState(QrState state, const std::string& text) override;
  bool givenUp() override { return givenUp_.load(); }
  void open() override;
  void run() override;
  void close() override;

  /// The window; null before the first open().
  QrLoginDialog* dialog() const { return dialog_.get(); }

 private:
  QObject anchor_;  // lives on the window thread; target of queued calls
  std::unique_ptr<QrLoginDialog> dialog_;
  QEventLoop* loop_ = nullptr;
  bool closed_ = false;
  std::atomic<bool> givenUp_{false};
};

}  // namespace qz
