// The questions of locked albums, asked while nothing runs yet.
#include "app/locked_album_prompt.h"

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "engine/engine.h"
#include "text/code_page.h"

namespace qz {

void AskLockedAlbums(MainWindow& window, DownloadRequest* request) {
  if (!window.engine().speaksCurrentDialect()) return;
  for (const SelectedAlbum& album : request->albums) {
    const AlbumFacts& listed = album.facts;
    const bool locked = listed.priv == "2" || listed.priv == "5";
    if (!locked || listed.allowAccess || request->answers.count(album.id)) continue;
    // A password album asks no question; a question album always shows one.
    QString question;
    if (listed.priv == "5") {
      question = listed.question.empty() ? QStringLiteral("(服务没有列出问题)")
                                         : QString::fromUtf8(listed.question);
    }
    QString answer;
    if (!window.desktop().askAlbumAnswer(&window, QString::fromUtf8(LocalToUtf8(album.name)), question,
                                         &answer))
      continue;
    request->answers[album.id] = ToLocalSecret(answer);
    answer.fill(QChar(0));
    answer.clear();
  }
}

}  // namespace qz
