// The task queue is drained here, on the calling thread; the worker pool is
// never started, so no photo is fetched.
#include "cli/photo_listing.h"

#include "download/download_command.h"
#include "download/download_run.h"
#include "download/task_queue.h"

namespace qz {
namespace {

class CollectingHandlers final : public TaskHandlers {
 public:
  explicit CollectingHandlers(std::vector<ListedPhoto>* photos) : photos_(photos) {}
  void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) override {
    ExpandAlbumTask(albumId, albumFolder);
  }
  void FetchPhoto(const std::string& title, const std::string& address, const std::string& key,
                  const std::string& /*albumFolder*/) override {
    photos_->push_back({title, address, key});
    --CurrentRun().PendingTasks;
  }

 private:
  std::vector<ListedPhoto>* photos_;
};

}  // namespace

bool ListAlbumPhotos(const std::string& albumId, std::vector<ListedPhoto>* photos,
                     std::string* err) {
  CollectingHandlers handlers(photos);
  SetTaskHandlers(&handlers);
  const int failedBefore = CurrentRun().AlbumsFailed.load();
  QueueTask(NewAlbumTask(albumId, std::string()));
  while (QueuedTaskCount() > 0) DispatchTask();
  SetTaskHandlers(nullptr);
  if (CurrentRun().AlbumsFailed.load() == failedBefore) return true;
  const auto failures = CurrentRun().failures();
  *err = failures.empty() ? std::string("the photo list could not be fetched")
                          : failures.back().reason;
  return false;
}

}  // namespace qz
