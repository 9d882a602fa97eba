// The Qt desktop services.
#include "app/desktop_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "app/album_answer_dialog.h"

namespace qz {
namespace {

class QtDesktopServices final : public DesktopServices {
 public:
  void showMessage(const QString& text, const QString& title, MessageIcon icon) override {
    QMessageBox box(icon == MessageIcon::kError ? QMessageBox::Critical : QMessageBox::NoIcon,
                    title, text, QMessageBox::Ok);
    box.exec();
  }

  bool askYesNo(const QString& text, const QString& title) override {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }

  QString chooseFolder(QWidget* owner, const QString& prompt, const QString& startFolder) override {
    return QFileDialog::getExistingDirectory(owner, prompt, startFolder, QFileDialog::ShowDirsOnly);
  }

  bool askAlbumAnswer(QWidget* owner, const QString& album, const QString& question,
                      QString* answer) override {
    return AskAlbumAnswer(owner, album, question, answer);
  }

  void openAddress(const QString& address) override { QDesktopServices::openUrl(QUrl(address)); }

  void endProcess(int exitCode) override {
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
};

}  // namespace

std::unique_ptr<DesktopServices> MakeQtDesktopServices() {
  return std::make_unique<QtDesktopServices>();
}

}  // namespace qz
