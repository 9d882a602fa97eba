// ExpandAlbum on a worker thread.
#include "download/album_expansion.h"

#include <memory>

#include "catalogue/album_list.h"
#include "download/download_run.h"
#include "download/photo_list.h"
#include "download/photo_request.h"
#include "download/progress.h"
#include "download/task_queue.h"
#include "text/code_page.h"
#include "ui/front_end.h"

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
  if (!answer.ok && list.titles.empty()) {
    // Not silent: the album's photos are unknown, and the user is told.
    ++run.AlbumsFailed;
    run.addFailure({albumFolder, std::string(), address, "photo list: " + answer.reason});
  }

  int found = run.PhotosFound.fetch_add(static_cast<int>(list.titles.size())) +
              static_cast<int>(list.titles.size());
  ShowProgress(run.PhotosDone.load(), found);
  auto folder = std::make_shared<const std::string>(albumFolder);
  for (size_t k = 0; k < list.titles.size(); ++k) {
    std::string photoAddress = k < list.addresses.size() ? std::move(list.addresses[k]) : "";
    QueuePhotoTask(std::move(list.titles[k]), std::move(photoAddress), folder);
  }
  Window().setStatus(kStatusActivity, kAnalysed);
  // Last: the run must not be seen as finished before this task's texts.
  --run.PendingTasks;
}

}  // namespace qz
