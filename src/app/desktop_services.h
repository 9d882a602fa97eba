// The window's way to the desktop: message boxes, the yes/no question, the
// locked album's question, the folder picker, opening a web address and ending the process.
//
// One narrow seam so that tests can record and answer these calls: the Qt
// implementation does the real thing; a test puts its own into the window
// (MainWindow::setDesktopServices). Every call is made on the window thread.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace qz {

enum class MessageIcon { kNone, kError };

class DesktopServices {
 public:
  virtual ~DesktopServices() = default;
  /// A message box with one OK button and no owner; returns when dismissed.
  virtual void showMessage(const QString& text, const QString& title, MessageIcon icon) = 0;
  /// A question with Yes and No, no icon, no owner; true for Yes.
  virtual bool askYesNo(const QString& text, const QString& title) = 0;
  /// The folder picker over owner with a prompt, directories only, opened
  /// at startFolder; the full path of the confirmed folder, or empty when
  /// cancelled.
  virtual QString chooseFolder(QWidget* owner, const QString& prompt,
                               const QString& startFolder) = 0;
  /// The locked album's dialog over owner, asking for its password
  /// (question empty) or the answer to question: true with *answer when
  /// the user gave one, false when the album is to be skipped.
  virtual bool askAlbumAnswer(QWidget* owner, const QString& album, const QString& question,
                              QString* answer) = 0;
  /// Hands an address to the user's default browser; the result is ignored.
  virtual void openAddress(const QString& address) = 0;
  /// Ends this process (its own id) with exitCode. The real one does not
  /// return; a test's does.
  virtual void endProcess(int exitCode) = 0;
};

/// The real services, over Qt.
std::unique_ptr<DesktopServices> MakeQtDesktopServices();

}  // namespace qz
