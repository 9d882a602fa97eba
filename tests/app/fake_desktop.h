// A recording DesktopServices for the window tests: answers the question and
// the folder picker as told, ends nothing.
#pragma once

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
  void openAddress(const QString& address) override { opened << address; }
  void endProcess(int exitCode) override { exitCodes.push_back(exitCode); }

  bool answerYes = false;
  QString folderAnswer;
  std::vector<RecordedMessage> messages;
  QStringList questions, folderPrompts, folderStarts, opened;
  std::vector<int> exitCodes;

 private:
  MainWindow& window_;
};

}  // namespace qz::testing
