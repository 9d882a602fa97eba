// Engine: everything one running qzalbum holds, in one object, and the only
// way into the core. A front end configures it once (EngineOptions), hands
// it plain requests and gets each outcome back as a value, and is told what
// happens meanwhile through its EngineEvents; the engine never reads a
// control of a window, and hands out none of its parts.
//
// It owns the web session (cookies, connections, proxy, service hosts, retry
// policy, dialect, logged-in identity), the login, the album lists and their
// pacing, and the download runs with their archive, task queue and workers.
// Two engines in one process share none of it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/engine_options.h"
#include "ui/engine_events.h"
#include "ui/engine_requests.h"
#include "ui/engine_results.h"

namespace qz {

class EngineParts;

class Engine {
 public:
  explicit Engine(const EngineOptions& options = {});
  /// shutdown(), then waits for the album-list and login threads.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The front end the events go to (null: none, events are dropped). Set
  /// it before the first request; it must outlive every request it sees.
  void setFrontEnd(EngineEvents* frontEnd);

  // The login.
  /// The login button: the number and password as typed (the classic
  /// dialect: verificationImage, then confirmCode), or one QR-code login
  /// (today's: qrLoginOpened...). Returns when its dialog has ended, the
  /// front end kept responsive meanwhile; the outcome comes as loggedIn()
  /// (from the login thread, or at once when nothing was sent).
  void login(const LoginRequest& request);
  /// The verification dialog's confirm button with its code text: while an
  /// attempt waits and with a code of at least 4 bytes, starts the login
  /// with it and ends the dialog (verificationEnded); else nothing.
  void confirmCode(const std::string& code);
  /// The verification dialog's close box, the QR dialog's give-up button:
  /// the waiting verification step ends without a login; a running QR-code
  /// login ends at its next poll.
  void cancelLogin();
  /// The login of EngineOptions::cookies, made with the engine: cancelled
  /// when no cookies were given.
  LoginResult startLogin() const;
  /// The number of the account logged in (empty: none).
  std::string loggedInAccount() const;
  /// True when the engine speaks today's service (the JSON lists and the
  /// QR-code login), false for the classic one.
  bool speaksCurrentDialect() const;

  // The album list.
  /// The album-list button: refuses an empty number with a message, else
  /// starts one retrieval thread and returns; its end comes as
  /// albumsListed(). A request while a retrieval runs is refused quietly.
  void requestAlbumList(const AlbumListRequest& request);
  /// True while a retrieval started by requestAlbumList runs.
  bool albumListRunning() const;
  /// The retrieval on the calling thread (the command line, tests).
  AlbumListResult listAlbums(const AlbumListRequest& request);

  // The download.
  /// The download button: runs the download on the calling thread and
  /// returns when it has ended, the front end kept responsive meanwhile
  /// (runEventsWhile). A start while a run goes is refused.
  DownloadResult download(const DownloadRequest& request);
  /// True while a run started by download() goes.
  bool downloading() const;
  /// The photos of a selected album (as a listing gave it), collected on
  /// this thread without saving anything. answers: as a download request's,
  /// for a locked album; its digests are wiped before it returns.
  PhotoListResult listPhotos(const std::string& account, const SelectedAlbum& album,
                             const std::map<std::string, std::string>& answers = {});

  /// The one way out of every front end: stops the download workers (a run
  /// still going ends). The engine itself, when it goes, waits for the
  /// album-list and login threads. Any thread but a worker's; a second call
  /// does nothing more.
  void shutdown();

 private:
  friend class EngineTesting;
  std::unique_ptr<EngineParts> parts_;
};

}  // namespace qz
