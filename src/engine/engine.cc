// The engine's requests: login, album list (on a thread of its own or the
// caller's), download, photo listing, and the way out.
#include "engine/engine.h"

#include <algorithm>

#include "catalogue/album_list.h"
#include "engine/engine_parts.h"
#include "gallery/gallery.h"
#include "login/secrecy.h"
#include "login/service_session.h"
#include "text/code_page.h"
#include "text/shown_path.h"

namespace qz {
namespace {

LoginReports ReportsTo(EventsRelay& relay) {
  LoginReports reports;
  reports.status = [&relay](int part, const std::string& text) { relay.setStatus(part, text); };
  reports.message = [&relay](const std::string& text, const std::string& title) {
    relay.showMessage(text, title);
  };
  reports.loggedIn = [&relay](const LoginResult& result) { relay.loggedIn(result); };
  reports.verificationImage = [&relay](const std::string& bytes) {
    relay.verificationImage(bytes);
  };
  reports.verificationEnded = [&relay] { relay.verificationEnded(); };
  reports.qrOpened = [&relay] { relay.qrLoginOpened(); };
  reports.qrCode = [&relay](const std::string& png) { relay.qrCode(png); };
  reports.qrState = [&relay](QrState state, const std::string& text) {
    relay.qrState(state, text);
  };
  reports.qrClosed = [&relay] { relay.qrLoginClosed(); };
  reports.runEventsWhile = [&relay](const std::function<bool()>& busy) {
    relay.runEventsWhile(busy);
  };
  reports.wake = [&relay] { relay.wake(); };
  return reports;
}

/// The login of a cookies.txt text; cancelled when there is none.
LoginResult CookieLogin(WebSession& web, std::string cookies) {
  LoginResult result;
  if (cookies.empty()) return result;
  KeepProcessPrivate();  // the session's secrets are held from here on
  std::string err;
  const bool ok = LoginWithCookieText(web, cookies, &err);
  WipeText(&cookies);
  result.outcome = ok ? LoginOutcome::kSucceeded : LoginOutcome::kFailed;
  result.account = ok ? web.serviceSession().uin : std::string();
  result.problem = err;
  return result;
}

/// The gallery of a run: each album folder's page, then the account's
/// page; the completion message's line naming it, and the first failure.
std::string WriteGalleries(const std::vector<std::string>& albumFolders,
                           const std::string& accountFolder) {
  static const std::string kFailed = LocalText("相册浏览页无法写入: ");
  std::string err, firstError;
  for (const std::string& folder : albumFolders) {
    if (!WriteAlbumGallery(folder, &err) && firstError.empty()) firstError = err;
  }
  if (!WriteAccountGallery(accountFolder, &err)) return kFailed + err;
  std::string line =
      Utf8ToLocal(GalleryLine(ShownPath(accountFolder + "/" + GalleryPageName())));
  if (!firstError.empty()) line += "\n" + kFailed + firstError;
  return line;
}

}  // namespace

EngineParts::EngineParts(const EngineOptions& options)
    : catalogue(relay, web),
      downloader(relay, web, catalogue),
      login(web, ReportsTo(relay)) {
  web.setRuntimeErrorReporter([this](const std::string& message) { relay.runtimeError(message); });
  if (!options.service.empty()) web.setServiceOverride(options.service);
  web.setProxy(options.proxy);
  RetryPolicy retry = options.retry;
  if (options.rateLimit > 0) {
    web.setRateLimit(std::make_shared<RateLimit>(options.rateLimit));
    // Each of up to 64 transfers gets its share of the rate: the low-speed
    // limit must not take a share for a stalled peer.
    retry.lowSpeedBytesPerSecond =
        std::min(retry.lowSpeedBytesPerSecond, static_cast<long>(options.rateLimit / 128));
  }
  if (options.requestLog) web.setRequestLog(std::make_shared<RequestLog>(options.requestLog));
  web.setRetryPolicy(retry);
  web.setDialect(options.dialect);
  catalogue.pacer().setPacing(options.listPacing);
  login.setQrTiming(options.qrTiming);
  downloader.setFolderSync(options.folderSync);
  downloader.setFolderPages(WriteGalleries);
  downloader.armKillPoint(options.killAt.name, options.killAt.count);
  startLogin = CookieLogin(web, options.cookies);
}

EngineParts::~EngineParts() {
  if (albumLister.joinable()) albumLister.join();
  // The workers stop before the session their clients use goes; the login
  // service, made after the session, waits for its threads as it goes.
  downloader.stopWorkers();
  web.setRuntimeErrorReporter(nullptr);
}

Engine::Engine(const EngineOptions& options) : parts_(std::make_unique<EngineParts>(options)) {}

Engine::~Engine() { shutdown(); }

void Engine::setFrontEnd(EngineEvents* frontEnd) { parts_->relay.setTarget(frontEnd); }

void Engine::shutdown() {
  // The workers stop before the session their clients use goes. A login or
  // album-list thread still running is waited for when the engine goes, so
  // that the exit does not wait for the service.
  parts_->downloader.stopWorkers();
}

void Engine::login(const LoginRequest& request) { parts_->login.loginCommand(request); }

void Engine::confirmCode(const std::string& code) { parts_->login.confirmCode(code); }

void Engine::cancelLogin() { parts_->login.cancel(); }

LoginResult Engine::startLogin() const { return parts_->startLogin; }

std::string Engine::loggedInAccount() const { return parts_->web.serviceSession().uin; }

bool Engine::speaksCurrentDialect() const { return parts_->web.speaksCurrentDialect(); }

void Engine::requestAlbumList(const AlbumListRequest& request) {
  EngineParts& p = *parts_;
  if (request.account.empty()) {
    p.relay.showMessage(LocalText("请输入您要查看的QQ号码."), LocalText("信息"));
    p.relay.albumsListed({{}, {ListErrorKind::kRefused, "no account number", "no account number"}});
    return;
  }
  // A second retrieval would interleave its rows with the running one.
  if (!p.catalogue.claimRetrieval()) return;
  // The last retrieval has ended (it gave up its claim): its thread is done.
  if (p.albumLister.joinable()) p.albumLister.join();
  p.albumLister = std::thread([this, request] {
    listAlbums(request);
    parts_->catalogue.endRetrieval();
  });
}

bool Engine::albumListRunning() const { return parts_->catalogue.retrieving(); }

AlbumListResult Engine::listAlbums(const AlbumListRequest& request) {
  AlbumListResult result = AlbumListWorker(parts_->catalogue, request);
  parts_->relay.albumsListed(result);
  return result;
}

DownloadResult Engine::download(const DownloadRequest& request) {
  DownloadResult result = parts_->downloader.run(request);
  if (result.started) parts_->relay.runFinished(result);
  return result;
}

bool Engine::downloading() const { return parts_->downloader.running(); }

PhotoListResult Engine::listPhotos(const std::string& account, const SelectedAlbum& album,
                                   const std::map<std::string, std::string>& answers) {
  return parts_->downloader.listPhotos(account, album, answers);
}

}  // namespace qz
