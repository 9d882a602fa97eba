// The classic album task on a worker thread.
#include "download/album_expansion.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "download/download_run.h"
#include "download/failure_list.h"
#include "download/photo_list.h"
#include "download/progress.h"
#include "download/random_name.h"
#include "download/run_context.h"
#include "download/saved_photos.h"
#include "download/task_queue.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/fetch_with_retry.h"

namespace qz {
namespace {

/// Takes the photo list as it arrives and queues its photos batch by batch
/// as they are read, so that a long list's first photos are fetched while
/// the rest of it still comes in. A try that broke off may be followed by a
/// list that changed meanwhile: a later try queues the n-th occurrence of
/// a photo only when fewer than n of it were queued before, so a photo new
/// to the list is not taken for one queued already, nor one queued twice
/// (photos are told apart by a 64-bit hash of their identity, 8 bytes a
/// photo).
class ListReading final : public BodyTarget {
 public:
  ListReading(RunContext& context, const std::string& albumId, const std::string& albumFolder)
      : context_(context),
        albumId_(albumId),
        folder_(std::make_shared<const std::string>(albumFolder)),
        reader_(std::make_unique<PhotoListReader>(Take())) {}

  bool write(const char* data, size_t size) override {
    reader_->add(std::string_view(data, size));
    queue();
    return true;
  }
  bool restart(std::string*) override {
    named_ = std::max(named_, read_);
    read_ = 0;
    batch_.clear();
    earlier_.clear();
    for (size_t hash : queued_) ++earlier_[hash];
    reader_ = std::make_unique<PhotoListReader>(Take());
    return true;
  }
  std::string writeError() const override { return std::string(); }
  bool accept(const std::string&, std::string*) override { return true; }

  /// The answer of the last try has ended: queues the photos left. Returns
  /// how many photos the list named.
  size_t finish() {
    reader_->finish();
    queue();
    return std::max(named_, read_);
  }

 private:
  std::function<void(PhotoEntry)> Take() {
    return [this](PhotoEntry photo) {
      ++read_;
      const size_t hash = std::hash<std::string>()(PhotoIdentity(photo.key, photo.address));
      if (!earlier_.empty()) {
        auto it = earlier_.find(hash);
        if (it != earlier_.end() && it->second > 0) {
          --it->second;  // queued by an earlier try
          return;
        }
      }
      queued_.push_back(hash);
      batch_.push_back(std::move(photo));
    };
  }
  void queue() {
    if (batch_.empty()) return;
    if (context_.settings.recordLists) {
      std::vector<RecordedPhoto> listed;
      listed.reserve(batch_.size());
      for (const PhotoEntry& photo : batch_) {
        listed.push_back({photo.titled ? photo.title : std::string(), photo.address, photo.key,
                          photo.reduced, std::string(), photo.facts});
      }
      context_.run.listed.add(*folder_, std::move(listed));
    }
    QueuePhotoBatch(context_, albumId_, folder_, std::move(batch_));
    batch_.clear();
  }

  RunContext& context_;
  const std::string albumId_;
  const std::shared_ptr<const std::string> folder_;
  std::unique_ptr<PhotoListReader> reader_;
  std::vector<PhotoEntry> batch_;
  size_t read_ = 0;             // photos read from this try's answer
  size_t named_ = 0;            // the most photos an earlier try read
  std::vector<size_t> queued_;  // identity hashes of every photo queued, in order
  // From the second try on: how many of each identity earlier tries queued
  // and this try has not listed again yet.
  std::unordered_map<size_t, int> earlier_;
};

}  // namespace

std::string PhotoListAddress(const std::string& base, const std::string& friendNumber,
                             const std::string& albumId) {
  return base + "cgi-bin/common/cgi_view_album?uin=" + friendNumber +
         "&refer=portal&albumid=" + albumId;
}

void QueuePhotoBatch(RunContext& context, const std::string& albumId,
                     const std::shared_ptr<const std::string>& albumFolder,
                     std::vector<PhotoEntry> photos) {
  DownloadRun& run = context.run;
  const std::string& folder = *albumFolder;
  const int listed = static_cast<int>(photos.size());
  std::vector<std::string> keys;
  keys.reserve(photos.size());
  for (const PhotoEntry& photo : photos) keys.push_back(PhotoIdentity(photo.key, photo.address));
  std::vector<SavedForm> saved = context.archive.savedOf(albumId, folder, keys);
  // Saved before, unless the archive holds a smaller form that the list now
  // names the largest of: that one is fetched to replace it.
  std::vector<bool> skip(photos.size());
  for (size_t k = 0; k < photos.size(); ++k) {
    skip[k] = saved[k] == SavedForm::kWhole ||
              (saved[k] == SavedForm::kSmaller && photos[k].reduced);
  }
  int already = static_cast<int>(std::count(skip.begin(), skip.end(), true));
  run.photosAlreadySaved += already;
  AlbumTally& tally = run.tally(folder);
  tally.listed += listed;
  tally.skipped += already;
  int done = run.photosDone.fetch_add(already) + already;
  int found = run.photosFound.fetch_add(listed) + listed;
  context.progress.show(context.events, run, done, found);
  for (size_t k = 0; k < photos.size(); ++k) {
    PhotoEntry& photo = photos[k];
    if (skip[k]) {
      // Still only the smaller form on disk: not fetched again, but not
      // passed off as the largest either.
      if (saved[k] == SavedForm::kSmaller) {
        run.addReduced({folder, photo.title, photo.address, SavedSmallerBeforeReason()});
      }
      continue;
    }
    if (context.settings.dryRun) {
      run.addPlanned({folder, photo.title, photo.address});
      continue;
    }
    const PhotoForm form = photo.reduced                     ? PhotoForm::kReduced
                           : saved[k] == SavedForm::kSmaller ? PhotoForm::kEnlarges
                                                             : PhotoForm::kFull;
    // A replacement keeps the name of the file it replaces.
    // A listing shows the titles as they are.
    if (form != PhotoForm::kEnlarges && !context.settings.listing) {
      if (!photo.titled) {
        // Named as the random mode would name it, and said so in the list:
        // the list element held no title that could be read.
        photo.title = MakeRandomName();
        run.addNote({folder, photo.title, photo.address,
                     "no readable title in the photo list; named at random"});
      } else if (photo.title.empty()) {
        // An empty title (or one that is no text in today's lists) would
        // name a hidden ".JPG": named at random and counted, as photos
        // without a title are common and none of them failed.
        photo.title = MakeRandomName();
        ++run.photosUntitled;
      }
    }
    context.tasks.addPhoto(std::move(photo.title), std::move(photo.address),
                                std::move(photo.key), albumFolder, form);
  }
}

void EndAlbumOpening(RunContext& context) {
  DownloadRun& run = context.run;
  --run.albumsOpening;
  context.progress.show(context.events, run, run.photosDone.load(), run.photosFound.load());
}

void QueueListedPhotos(RunContext& context, const std::string& albumId,
                       const std::string& albumFolder, std::vector<PhotoEntry> photos) {
  QueuePhotoBatch(context, albumId, std::make_shared<const std::string>(albumFolder),
                  std::move(photos));
  EndAlbumOpening(context);
}

const std::string& AnalysingLinksText() {
  static const std::string text = LocalText("正在分析相片链接......");
  return text;
}

const std::string& AnalysedLinksText() {
  static const std::string text = LocalText("分析相片链接完毕......");
  return text;
}

void ExpandClassicAlbum(RunContext& context, const AlbumTask& album) {
  DownloadRun& run = context.run;
  EngineEvents& events = context.events;
  events.setStatus(kStatusActivity, AnalysingLinksText());

  const std::string& albumFolder = album.folder;
  if (album.facts.listBase.empty()) {
    // Without a listing there is no host to ask: no address is made up.
    ++run.albumsFailed;
    run.tally(albumFolder).listFailed = true;
    run.addFailure({albumFolder, std::string(), std::string(),
                    "photo list: album " + album.id +
                        " was not listed, so the host of its photo list is unknown",
                    true});
  } else {
    std::string address =
        PhotoListAddress(album.facts.listBase, context.settings.account, album.id);
    ListReading reading(context, album.id, albumFolder);
    FetchOutcome answer = FetchWithRetry(context.web, address, &reading);
    if (answer.tries > 1) run.photosRetried += answer.tries - 1;
    const size_t named = reading.finish();
    if (!answer.ok) {
      // Not silent: a list that came short or not at all is never taken for
      // the whole album. The photos it does name are still fetched.
      ++run.albumsFailed;
      run.tally(albumFolder).listFailed = true;
      std::string reason = "photo list: " + answer.reason;
      if (named > 0)
        reason += "; only the " + std::to_string(named) + " photos it names are fetched";
      run.addFailure({albumFolder, std::string(), address, reason, true});
    }
  }
  EndAlbumOpening(context);
  events.setStatus(kStatusActivity, AnalysedLinksText());
  // Last: the run must not be seen as finished before this task's texts.
  context.endTask();
}

}  // namespace qz
