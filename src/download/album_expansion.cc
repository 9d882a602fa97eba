// ExpandAlbum on a worker thread.
#include "download/album_expansion.h"

#include <algorithm>
#include <memory>

#include "catalogue/album_list.h"
#include "download/download_run.h"
#include "download/photo_list.h"
#include "download/progress.h"
#include "download/random_name.h"
#include "download/saved_photos.h"
#include "download/task_queue.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/fetch_with_retry.h"
#include "web/process_web_session.h"

namespace qz {

std::string PhotoListAddress(const std::string& friendNumber, const std::string& albumId) {
  return PhotoListBase() + "cgi-bin/common/cgi_view_album?uin=" + friendNumber +
         "&refer=portal&albumid=" + albumId;
}

void QueueListedPhotos(const std::string& albumId, const std::string& albumFolder,
                       std::vector<PhotoEntry> photos) {
  DownloadRun& run = CurrentRun();
  const int listed = static_cast<int>(photos.size());
  std::vector<std::string> keys;
  keys.reserve(photos.size());
  for (const PhotoEntry& photo : photos) keys.push_back(PhotoIdentity(photo.key, photo.address));
  std::vector<bool> saved = RunArchive().savedOf(albumId, albumFolder, keys);
  int already = static_cast<int>(std::count(saved.begin(), saved.end(), true));
  run.PhotosAlreadySaved += already;
  int done = run.PhotosDone.fetch_add(already) + already;
  int found = run.PhotosFound.fetch_add(listed) + listed;
  --run.AlbumsOpening;
  ShowProgress(done, found);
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
    QueuePhotoTask(std::move(photo.title), std::move(photo.address), std::move(photo.key), folder);
  }
}

void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) {
  static const std::string kAnalysing = LocalText("正在分析相片链接......");
  static const std::string kAnalysed = LocalText("分析相片链接完毕......");
  DownloadRun& run = CurrentRun();
  Window().setStatus(kStatusActivity, kAnalysing);

  std::string address = PhotoListAddress(Window().editText(kFriendNumberEdit), albumId);
  FetchOutcome answer = FetchWithRetry(ProcessWebSession(), address);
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

  QueueListedPhotos(albumId, albumFolder, std::move(list.photos));
  Window().setStatus(kStatusActivity, kAnalysed);
  // Last: the run must not be seen as finished before this task's texts.
  --run.PendingTasks;
}

}  // namespace qz
