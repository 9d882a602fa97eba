// ExpandAlbum on a worker thread.
#include "download/album_expansion.h"

#include "catalogue/album_list.h"
#include "download/download_run.h"
#include "download/photo_list.h"
#include "download/progress.h"
#include "download/random_name.h"
#include "download/task_queue.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/fetch_with_retry.h"

namespace qz {

std::string PhotoListAddress(const std::string& friendNumber, const std::string& albumId) {
  return PhotoListBase() + "cgi-bin/common/cgi_view_album?uin=" + friendNumber +
         "&refer=portal&albumid=" + albumId;
}

void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) {
  static const std::string kAnalysing = LocalText("正在分析相片链接......");
  static const std::string kAnalysed = LocalText("分析相片链接完毕......");
  DownloadRun& run = CurrentRun();
  Window().setStatus(kStatusActivity, kAnalysing);

  std::string address = PhotoListAddress(Window().editText(kFriendNumberEdit), albumId);
  FetchOutcome answer = FetchWithRetry(address);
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

  const int count = static_cast<int>(list.photos.size());
  int found = run.PhotosFound.fetch_add(count) + count;
  ShowProgress(run.PhotosDone.load(), found);
  for (PhotoEntry& photo : list.photos) {
    if (!photo.titled) {
      // Named as the random mode would name it, and said so in the list.
      photo.title = MakeRandomName();
      run.addNote({albumFolder, photo.title, photo.address,
                   "no readable title in the photo list; named at random"});
    }
    QueueTask(NewPhotoTask(photo.title, photo.address, albumFolder));
  }
  Window().setStatus(kStatusActivity, kAnalysed);
  // Last: the run must not be seen as finished before this task's texts.
  --run.PendingTasks;
}

}  // namespace qz
