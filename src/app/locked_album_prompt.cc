// The questions of locked albums, asked while nothing runs yet.
#include "app/locked_album_prompt.h"

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "catalogue/current_album_list.h"
#include "engine/engine.h"
#include "text/code_page.h"

namespace qz {

void AskLockedAlbums(MainWindow& window, DownloadRequest* request) {
  Engine& engine = window.engine();
  if (!engine.web().speaksCurrentDialect()) return;
  for (const SelectedAlbum& album : request->albums) {
    CurrentAlbum listed;
    if (!engine.catalogue().listedAlbum(LocalToUtf8(album.id), &listed)) continue;
    if (!LockedByAnswer(listed) || listed.allowAccess || request->answers.count(album.id)) continue;
    // A password album asks no question; a question album always shows one.
    QString question;
    if (listed.priv == "5") {
      question = listed.question.empty() ? QStringLiteral("(服务没有列出问题)")
                                         : QString::fromUtf8(listed.question);
    }
    QString answer;
    if (!window.desktop().askAlbumAnswer(&window, QString::fromUtf8(listed.name), question,
                                         &answer))
      continue;
    request->answers[album.id] = ToLocalSecret(answer);
    answer.fill(QChar(0));
    answer.clear();
  }
}

}  // namespace qz
