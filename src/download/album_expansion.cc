// The classic album task on a worker thread.
#include "download/album_expansion.h"

#include <algorithm>
#include <memory>

#include "catalogue/catalogue.h"
#include "download/downloader.h"
#include "download/photo_list.h"
#include "download/progress.h"
#include "download/random_name.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/fetch_with_retry.h"

namespace qz {

std::string PhotoListAddress(const std::string& base, const std::string& friendNumber,
                             const std::string& albumId) {
  return base + "cgi-bin/common/cgi_view_album?uin=" + friendNumber +
         "&refer=portal&albumid=" + albumId;
}

void QueueListedPhotos(Downloader& downloader, const std::string& albumId,
                       const std::string& albumFolder, std::vector<PhotoEntry> photos) {
  DownloadRun& run = downloader.currentRun();
  const int listed = static_cast<int>(photos.size());
  std::vector<std::string> keys;
  keys.reserve(photos.size());
  for (const PhotoEntry& photo : photos) keys.push_back(PhotoIdentity(photo.key, photo.address));
  std::vector<bool> saved = downloader.archive().savedOf(albumId, albumFolder, keys);
  int already = static_cast<int>(std::count(saved.begin(), saved.end(), true));
  run.PhotosAlreadySaved += already;
  int done = run.PhotosDone.fetch_add(already) + already;
  int found = run.PhotosFound.fetch_add(listed) + listed;
  --run.AlbumsOpening;
  downloader.progress().show(downloader.events(), run, done, found);
  auto folder = std::make_shared<const std::string>(albumFolder);
  for (size_t k = 0; k < photos.size(); ++k) {
    if (saved[k]) continue;
    PhotoEntry& photo = photos[k];
    if (run.DryRun.load()) {
      run.addPlanned({albumFolder, photo.title, photo.address});
      continue;
    }
    if (!photo.titled) {
      // Named as the random mode would name it, and said so in the list.
      photo.title = MakeRandomName();
      run.addNote({albumFolder, photo.title, photo.address,
                   "no readable title in the photo list; named at random"});
    }
    downloader.tasks().addPhoto(std::move(photo.title), std::move(photo.address),
                                std::move(photo.key), folder);
  }
}

const std::string& AnalysingLinksText() {
  static const std::string text = LocalText("正在分析相片链接......");
  return text;
}

const std::string& AnalysedLinksText() {
  static const std::string text = LocalText("分析相片链接完毕......");
  return text;
}

void ExpandClassicAlbum(Downloader& downloader, const std::string& albumId,
                        const std::string& albumFolder) {
  DownloadRun& run = downloader.currentRun();
  EngineEvents& events = downloader.events();
  events.setStatus(kStatusActivity, AnalysingLinksText());

  std::string address =
      PhotoListAddress(downloader.catalogue().photoListBase(), run.account, albumId);
  FetchOutcome answer = FetchWithRetry(downloader.web(), address);
  if (answer.tries > 1) run.PhotosRetried += answer.tries - 1;
  PhotoList list = ParsePhotoList(answer.body);
  if (!answer.ok) {
    // Not silent: a list that came short or not at all is never taken for
    // the whole album. The photos it does name are still fetched.
    ++run.AlbumsFailed;
    std::string reason = "photo list: " + answer.reason;
    if (!list.photos.empty())
      reason += "; only the " + std::to_string(list.photos.size()) + " photos it names are fetched";
    run.addFailure({albumFolder, std::string(), address, reason});
  }

  QueueListedPhotos(downloader, albumId, albumFolder, std::move(list.photos));
  events.setStatus(kStatusActivity, AnalysedLinksText());
  // Last: the run must not be seen as finished before this task's texts.
  --run.PendingTasks;
}

}  // namespace qz
