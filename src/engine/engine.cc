// The engine's requests: album list (on a thread of its own or the
// caller's), download, photo listing.
#include "engine/engine.h"

#include "catalogue/album_list.h"
#include "text/code_page.h"

namespace qz {
namespace {

/// Takes the photo tasks of one album instead of fetching them; the album
/// task itself runs as in a download.
class CollectingHandlers final : public TaskHandlers {
 public:
  CollectingHandlers(Downloader& downloader, std::vector<ListedPhoto>* photos)
      : downloader_(downloader), photos_(photos) {}
  void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) override {
    downloader_.ExpandAlbum(albumId, albumFolder);
  }
  void FetchPhoto(const std::string& title, const std::string& address, const std::string& key,
                  const std::string& /*albumFolder*/, PhotoForm /*form*/) override {
    photos_->push_back({title, address, key});
    downloader_.endTask();
  }

 private:
  Downloader& downloader_;
  std::vector<ListedPhoto>* photos_;
};

}  // namespace

Engine::Engine() : catalogue_(relay_, web_), downloader_(relay_, catalogue_) {
  web_.setRuntimeErrorReporter(
      [this](const std::string& message) { relay_.runtimeError(message); });
  setLoginDialogs(nullptr, nullptr);
}

void Engine::setLoginDialogs(CaptchaDialogOps* captcha, QrDialogOps* qr) {
  LoginReports reports;
  reports.status = [this](int part, const std::string& text) { relay_.setStatus(part, text); };
  reports.message = [this](const std::string& text, const std::string& title) {
    relay_.showMessage(text, title);
  };
  login_.reset();
  login_ = std::make_unique<LoginService>(web_, captcha, qr, std::move(reports));
}

Engine::~Engine() {
  login_.reset();  // waits for its login threads
  web_.setRuntimeErrorReporter(nullptr);
  if (albumLister_.joinable()) albumLister_.join();
  // The workers stop before the session their clients use goes.
  downloader_.tasks().pool().stop(0);
}

void Engine::requestAlbumList(const AlbumListRequest& request) {
  if (request.account.empty()) {
    relay_.showMessage(LocalText("请输入您要查看的QQ号码."), LocalText("信息"));
    return;
  }
  // A second retrieval would interleave its rows with the running one.
  if (!catalogue_.claimRetrieval()) return;
  // The last retrieval has ended (it gave up its claim): its thread is done.
  if (albumLister_.joinable()) albumLister_.join();
  albumLister_ = std::thread([this, request] {
    listAlbums(request);
    catalogue_.endRetrieval();
  });
}

void Engine::listAlbums(const AlbumListRequest& request) { AlbumListWorker(catalogue_, request); }

bool Engine::listPhotos(const std::string& account, const std::string& albumId,
                        std::vector<ListedPhoto>* photos, std::string* err,
                        const std::map<std::string, std::string>& answers) {
  DownloadRun& run = downloader_.currentRun();
  downloader_.answers().set(answers);
  TaskQueue& tasks = downloader_.tasks();
  CollectingHandlers handlers(downloader_, photos);
  tasks.setHandlers(&handlers);
  run.account = account;
  const int failedBefore = run.AlbumsFailed.load();
  tasks.add(NewAlbumTask(albumId, std::string()));
  while (tasks.size() > 0) tasks.dispatch();
  tasks.setHandlers(&downloader_.engineHandlers());
  downloader_.answers().clear();
  if (run.AlbumsFailed.load() == failedBefore) return true;
  const auto failures = run.failures();
  *err = failures.empty() ? std::string("the photo list could not be fetched")
                          : failures.back().reason;
  return false;
}

}  // namespace qz
