// The small dialog that asks for the password or the answer of a locked
// album before its download starts.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace qz {

class AlbumAnswerDialog final : public QDialog {
  Q_OBJECT

 public:
  /// Asks for album's password (question empty) or the answer to question.
  AlbumAnswerDialog(QWidget* owner, const QString& album, const QString& question);
  /// The text typed; the edit is emptied.
  QString takeAnswer();

 private:
  QLineEdit* edit_ = nullptr;
};

/// Runs the dialog (modal): true with *answer when confirmed with some text,
/// false when cancelled or confirmed empty.
bool AskAlbumAnswer(QWidget* owner, const QString& album, const QString& question, QString* answer);

}  // namespace qz
