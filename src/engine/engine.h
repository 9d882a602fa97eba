// Engine: everything one running qzalbum holds, in one object. A front end
// hands it plain requests (album list, download) and is told what happens
// through its EngineEvents; the engine never reads a control of a window.
//
// It owns the web session (cookies, connections, proxy, service hosts, retry
// policy, dialect, logged-in identity), the login service, the album-list
// state and the list
// pacing (Catalogue), the download runs with their counters, failure list,
// archive, task queue and workers (Downloader), and the settings of all.
// main creates one and hands it to the front end; two engines in one
// process share none of it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/album_list_request.h"
#include "catalogue/catalogue.h"
#include "download/download_request.h"
#include "download/downloader.h"
#include "engine/events_relay.h"
#include "login/login_service.h"
#include "web/web_session.h"

namespace qz {

/// One photo of a list (texts in the local code page).
struct ListedPhoto {
  std::string title;
  std::string address;
  std::string key;  ///< the service's id of the photo; empty where the dialect names none
};

class Engine {
 public:
  /// An engine with a web session of its own.
  Engine();
  /// Waits for a running album-list retrieval; stops the download workers.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The front end the events go to (null: none, events are dropped). Set
  /// it before the first request; it must outlive every request it sees.
  void setFrontEnd(EngineEvents* frontEnd) { relay_.setTarget(frontEnd); }

  /// The front end's verification dialog and QR-code view (either may be
  /// null: that kind of login then does nothing); they must outlive the
  /// engine or the next call. Replaces the login service, waiting for the
  /// login threads of the last one.
  void setLoginDialogs(CaptchaDialogOps* captcha, QrDialogOps* qr);
  /// The login button: the number and password as typed.
  void login(const LoginRequest& request) { login_->loginCommand(request); }
  LoginService& loginService() { return *login_; }
  WebSession& web() { return web_; }

  /// The album-list button: refuses an empty number with a message, else
  /// starts one retrieval thread and returns. A request while a retrieval
  /// runs is refused quietly.
  void requestAlbumList(const AlbumListRequest& request);
  /// True while a retrieval started by requestAlbumList runs.
  bool albumListRunning() const { return catalogue_.retrieving(); }
  /// The retrieval on the calling thread (the command line, tests).
  void listAlbums(const AlbumListRequest& request);
  /// Why the last classic retrieval gave no usable list (plain English), and
  /// why the last one of today's dialect failed (UTF-8); empty when fine.
  std::string albumListProblem() { return catalogue_.problem(); }
  std::string albumListError() { return catalogue_.lastError(); }

  /// The download button: runs the download on the calling thread and
  /// returns when it has ended (see Downloader::run).
  void download(const DownloadRequest& request) { downloader_.run(request); }
  /// The photos of album albumId of account (the album list must have been
  /// fetched), collected on this thread without saving anything. False with
  /// *err when its photo list could not be fetched. answers: as a download
  /// request's, for a locked album; its digests are wiped before it returns.
  bool listPhotos(const std::string& account, const std::string& albumId,
                  std::vector<ListedPhoto>* photos, std::string* err,
                  const std::map<std::string, std::string>& answers = {});

  void setDownloadSettings(const DownloadSettings& settings) { downloader_.setSettings(settings); }
  Catalogue& catalogue() { return catalogue_; }
  Downloader& downloader() { return downloader_; }
  /// The last download run's counters and lists.
  const DownloadRun& lastRun() { return downloader_.currentRun(); }

 private:
  WebSession web_;  // first: every other part uses it
  EventsRelay relay_;
  Catalogue catalogue_;
  Downloader downloader_;
  std::unique_ptr<LoginService> login_;
  std::thread albumLister_;
};

}  // namespace qz
