// A recording DesktopServices for the window tests: answers the question,
// the locked album's dialog and the folder picker as told, ends nothing.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "app/desktop_services.h"
#include "app/main_window.h"

namespace qz::testing {

struct RecordedMessage {
  QString text, title;
  MessageIcon icon;
};

class FakeDesktop final : public DesktopServices {
 public:
  /// Answers for window while it lives.
  explicit FakeDesktop(MainWindow& window) : window_(window) { window.setDesktopServices(this); }
  ~FakeDesktop() override { window_.setDesktopServices(nullptr); }

  void showMessage(const QString& text, const QString& title, MessageIcon icon) override {
    messages.push_back({text, title, icon});
  }
  bool askYesNo(const QString& text, const QString& title) override {
    questions << title + QStringLiteral("|") + text;
    return answerYes;
  }
  QString chooseFolder(QWidget*, const QString& prompt, const QString& startFolder) override {
    folderPrompts << prompt;
    folderStarts << startFolder;
    return folderAnswer;
  }
  bool askAlbumAnswer(QWidget*, const QString& album, const QString& question,
                      QString* answer) override {
    answerPrompts << album + QStringLiteral("|") + question;
    *answer = albumAnswers.value(album);
    return !answer->isEmpty();
  }
  void openAddress(const QString& address) override { opened << address; }
  void endProcess(int exitCode) override { exitCodes.push_back(exitCode); }

  bool answerYes = false;
  QString folderAnswer;
  /// What the locked album's dialog answers, by album name; none: cancelled.
  QMap<QString, QString> albumAnswers;
  std::vector<RecordedMessage> messages;
  QStringList questions, folderPrompts, folderStarts, opened, answerPrompts;
  std::vector<int> exitCodes;

 private:
  MainWindow& window_;
};

}  // namespace qz::testing
