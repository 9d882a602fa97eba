// The locked album's dialog: its prompt, a hidden edit, OK and Cancel.
#include "app/album_answer_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/secrets.h"

namespace qz {

// Asks for one text in a modal dialog and hands it over once. An empty question selects the
// password wording, other text the question wording. AskAlbumAnswer runs the dialog, takes the
// text out of the edit whichever button was pressed, and keeps it only after a confirmation with
// some text.
AlbumAnswerDialog::AlbumAnswerDialog(QWidget* owner, const QString& album, const QString& question)
    : QDialog(owner) {
  const bool password = question.isEmpty();
  setWindowTitle(password ? QStringLiteral("加密相册") : QStringLiteral("回答问题"));
  auto* layout = new QVBoxLayout(this);
  auto* prompt =
      new QLabel(password ? QStringLiteral("相册 [ %1 ] 已加密,请输入密码:").arg(album)
                          : QStringLiteral("相册 [ %1 ] 要回答问题:\n%2").arg(album, question),
                 this);
  prompt->setObjectName(QStringLiteral("prompt"));
  // With plain text, angle brackets in an album name or question show literally instead of being
  // read as markup.
  prompt->setTextFormat(Qt::PlainText);
  prompt->setWordWrap(true);
  layout->addWidget(prompt);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("answer"));
  edit_->setEchoMode(QLineEdit::Password);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("跳过这个相册"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // What is typed must not end up in a core dump.
  connect(edit_, &QLineEdit::textEdited, this, [] { KeepProcessPrivate(); });
}

// The text is taken before clear() empties the edit, so a second call returns an empty string.
QString AlbumAnswerDialog::takeAnswer() {
  QString text = edit_->text();
  edit_->clear();
  return text;
}

bool AskAlbumAnswer(QWidget* owner, const QString& album, const QString& question,
                    QString* answer) {
  AlbumAnswerDialog dialog(owner, album, question);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  *answer = dialog.takeAnswer();
  if (confirmed && !answer->isEmpty()) return true;
  // clear() alone would let go of the characters without overwriting them, so zeros go in first.
  // *answer is empty on each false return.
  answer->fill(QChar(0));
  answer->clear();
  return false;
}

}  // namespace qz
