// Downloader: the selected albums become album tasks on the worker pool;
// the front end stays responsive until every task of the run has finished.
#include "download/downloader.h"

#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "download/album_expansion.h"
#include "download/current_photo_list.h"
#include "download/failure_list.h"
#include "download/file_system.h"
#include "download/folder_lock.h"
#include "download/folders.h"
#include "download/left_temporaries.h"
#include "download/photo_fetch.h"
#include "download/photo_file.h"
#include "download/safe_name.h"
#include "download/thread_count.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/web_session.h"

namespace qz {
namespace {

/// Clears the running flag however run() returns.
struct RunningGuard {
  std::atomic<bool>& flag;
  ~RunningGuard() { flag = false; }
};

/// Wipes the run's answers however run() returns: they are needed no more.
struct AnswersGuard {
  AlbumAnswers& answers;
  ~AnswersGuard() { answers.clear(); }
};

/// Makes the saved photos durable with one sync of their file system.
/// False, with the reason, when the sync failed: photos may not be on disk.
bool SyncFolder(const std::string& folder, std::string* error) {
  return FlushFilesBelow(ToFileSystemPath(folder), error);
}

std::string CountLine(int count, const char* what) {
  return "\n" + LocalText("有 ") + std::to_string(count) + LocalText(what);
}

// With one worker, the smallest photo whose writeback starts when saved.
constexpr std::uint64_t kOneWorkerWritebackFromBytes = 256u << 10;

// A worker that holds a fetched photo saves it while its next answer is
// awaited (FetchPhoto), in time when its core would otherwise idle. With as
// many workers as cores or more, other workers fill that time anyway, and
// holding only delays reading the answer. 2000 photos of 100 KiB on 15
// cores: 4 workers 0.32 s held against 0.36 s, 12 workers 0.18 s against
// 0.19 s, 64 workers 0.24 s against 0.19 s.
bool HoldingPays(int threadCount) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return threadCount == 1 || threadCount < cores;
}

}  // namespace

Downloader::Downloader(EngineEvents& events, Catalogue& catalogue)
    : events_(events),
      catalogue_(catalogue),
      writeback_(WriteOutFilesBelow),
      folderSync_(SyncFolder),
      tasks_(run_.PendingTasks) {
  tasks_.setHandlers(this);
}

Downloader::~Downloader() { tasks_.pool().stop(0); }

/// Writes the run's failure list, or removes the one an earlier run left;
/// returns the line of the completion message about it.
std::string Downloader::listLine(const std::string& accountFolder) {
  DownloadRun& run = run_;
  std::vector<FailedPhoto> entries = run.failures();
  std::vector<FailedPhoto> notes = run.notes();
  std::vector<FailedPhoto> reduced = run.reducedPhotos();
  entries.insert(entries.end(), notes.begin(), notes.end());
  entries.insert(entries.end(), reduced.begin(), reduced.end());
  std::string path = FailureListPath(accountFolder);
  if (entries.empty()) {
    RemoveFailureList(path);
    return std::string();
  }
  std::string error;
  if (!WriteFailureList(path, entries, &error)) {
    run.FailureListError = error;
    return "\n" + LocalText("失败清单无法写入: ") + error;
  }
  run.FailureListPath = path;
  return "\n" + LocalText("清单: ") + path;
}

/// "下载完毕!" and, when something was lost, what and where it is listed.
std::string Downloader::completionText(const std::string& accountFolder, bool poolStarted,
                                       const std::string& archiveNote) {
  DownloadRun& run = run_;
  std::string text = LocalText("下载完毕!");
  if (!poolStarted) return text + "\n" + LocalText("下载线程无法启动,没有相片被下载.");
  int already = run.PhotosAlreadySaved.load();
  if (already > 0) {
    text += "\n" + LocalText("已有 ") + std::to_string(already) + LocalText(" 张相片,未重复下载.");
  }
  if (!archiveNote.empty()) text += "\n" + archiveNote;
  int photos = run.PhotosFailed.load();
  int albums = run.AlbumsFailed.load();
  int untitled = static_cast<int>(run.notes().size());
  if (photos > 0) text += CountLine(photos, " 张相片下载失败.");
  const int failedLists = albums - run.AlbumsShort.load();
  if (failedLists > 0) text += CountLine(failedLists, " 个相册的相片列表无法获取.");
  for (const std::string& line : run.totalsLines()) text += "\n" + line;
  if (untitled > 0) text += CountLine(untitled, " 张相片在列表中没有可读的名称,已随机命名.");
  int reduced = run.PhotosReduced.load();
  int enlarged = run.PhotosEnlarged.load();
  if (reduced > 0) text += "\n" + std::to_string(reduced) + LocalText(" 张相片只取得较小的图片");
  if (enlarged > 0) text += "\n" + std::to_string(enlarged) + LocalText(" 张相片已换成原图");
  for (const std::string& note : answers_.notes()) text += "\n" + Utf8ToLocal(note);
  if (run.DiskFull.load()) text += "\n" + LocalText("磁盘已满,相片无法全部保存.");
  if (!run.SyncError.empty())
    text += "\n" + LocalText("写入磁盘失败,相片可能没有完整保存: ") + run.SyncError;
  return text + listLine(accountFolder);
}

void Downloader::queueAlbumTasks(const DownloadRequest& request, bool clearLeftovers) {
  // Every album counts as opening before the first one can finish.
  run_.AlbumsOpening = static_cast<int>(request.albums.size());
  std::vector<std::string> folders;
  for (const auto& album : request.albums) {
    // A name too long for one folder name is shortened, not left to fail
    // every photo of the album.
    folders.push_back(request.saveFolder + "/" + request.account + "/" +
                      FitFileName(SafeNamePart(album.name), ""));
    if (!run_.DryRun.load()) MakeDirectoryPath(folders.back());
    // All before the first task: two albums may share a folder, and this
    // run's own files must not go.
    if (clearLeftovers) RemoveLeftTemporaries(ToFileSystemPath(folders.back()));
  }
  for (size_t k = request.albums.size(); k-- > 0;) {
    tasks_.add(NewAlbumTask(request.albums[k].id, folders[k]));
  }
}

void Downloader::endTask() {
  if (--run_.PendingTasks == 0) events_.wake();
}

WebSession& Downloader::web() { return catalogue_.web(); }

// A photo held with no task queued would wait for the worker's idle call:
// saved at once, it ends sooner.
bool Downloader::mayHoldPhoto() { return mayHold_.load() && tasks_.size() > 0; }

void Downloader::WorkerIdle() { FinishHeldPhoto(*this); }

void Downloader::ExpandAlbum(const std::string& albumId, const std::string& albumFolder) {
  FinishHeldPhoto(*this);
  if (web().speaksCurrentDialect()) return ExpandCurrentAlbum(*this, albumId, albumFolder);
  ExpandClassicAlbum(*this, albumId, albumFolder);
}

void Downloader::FetchPhoto(const std::string& title, const std::string& address,
                            const std::string& key, const std::string& albumFolder,
                            PhotoForm form) {
  qz::FetchPhoto(*this, title, address, key, albumFolder, form);
}

void Downloader::setFolderSync(FolderSync sync) {
  folderSync_ = sync != nullptr ? sync : SyncFolder;
}

DownloadResult Downloader::run(const DownloadRequest& request) {
  if (request.albums.empty()) {
    events_.showMessage(LocalText("请先选择要下载的相册在开始!"), LocalText("信息"));
    return {};
  }
  // A second start would restart the pool under the running tasks.
  bool idle = false;
  if (!downloading_.compare_exchange_strong(idle, true)) return {};
  RunningGuard guard{downloading_};
  answers_.set(request.answers);
  AnswersGuard answersGuard{answers_};

  const int typed = request.threads;
  const int threadCount = BoundedThreadCount(typed);
  // The workers of the last run serve this one when it asks for as many:
  // every task of that run has finished, so all of them are idle.
  bool started = tasks_.pool().running() && workerCount_ == threadCount;
  if (!started) {
    tasks_.pool().stop(0);
    started = tasks_.startWorkers(threadCount);
    workerCount_ = threadCount;
  }
  // A count past the bound is not what the user typed: say what was used.
  const std::string threadNote =
      typed > threadCount ? LocalText("(下载线程: ") + std::to_string(threadCount) + ")" : "";

  DownloadRun& run = run_;
  run.reset(0);
  run.PoolStarted = started;
  progress_.reset();
  run.SkipSaved = request.skipSaved;
  run.DryRun = request.dryRun;
  // The account of the run is the one asked for: a number typed while the
  // run goes does not change the lists its albums fetch.
  run.account = request.account;
  std::string accountFolder = request.saveFolder + "/" + request.account;
  if (!run.DryRun) MakeDirectoryPath(accountFolder);
  run.SaveMode = request.naming == PhotoNaming::kByRandomName ? kSaveByRandomName : kSaveByTitle;

  // Another program downloading into this folder goes first: this run then
  // finds what it saved.
  // A run that writes no photo (a dry run, a save mode that saves nothing)
  // leaves the folder as it is.
  bool writes = !run.DryRun && (run.SaveMode == kSaveByTitle || run.SaveMode == kSaveByRandomName);
  FolderLock folderLock;
  if (writes && !folderLock.tryLock(accountFolder)) {
    events_.setStatus(kStatusActivity,
                      LocalText("另一个下载正在保存到这个文件夹,等待它完毕......"));
    events_.runEventsWhile([&] { return !folderLock.tryLock(accountFolder); });
  }
  archive_.begin(accountFolder, run.SkipSaved, !writes);
  // Several workers: the disk writes the saved photos while they fetch. One
  // worker's fetches and saves take turns, and requests for writeback made
  // beside them slowed it down (2000 photos of 100 KiB: a tenth), except
  // for large photos (400 KiB and up); the rest waits for the final sync.
  const bool oneWorker = threadCount == 1;
  writebackFromBytes_ = oneWorker ? kOneWorkerWritebackFromBytes : PhotoFile::kWritebackFromBytes;
  if (writes && !oneWorker) writeback_.start(ToFileSystemPath(accountFolder));
  mayHold_ = HoldingPays(threadCount);
  events_.setStatus(kStatusActivity, LocalText("下载线程开始中,请等待下载完毕......") + threadNote);

  // Without workers nothing would ever take the tasks: do not wait for them.
  // Holding the folder's lock, no other run has a temporary file in it.
  if (started) queueAlbumTasks(request, writes && folderLock.held());
  events_.runEventsWhile([&run] { return run.PendingTasks.load() > 0; });
  writeback_.stop();

  // A dry run's list is the caller's to show.
  if (run.DryRun) {
    archive_.end();
    return resultOf(threadCount);
  }
  // Nothing written, nothing to make durable: a re-run of a complete folder
  // does not wait for what other programs wrote to the file system.
  int saved = run.PhotosDone.load() - run.PhotosAlreadySaved.load() - run.PhotosFailed.load();
  if (saved > 0) {
    // The archive's last rows and its close go on beside the folder's sync.
    archive_.endMeanwhile();
    folderSync_.load()(accountFolder, &run.SyncError);
  }
  std::string archiveNote = archive_.end();
  events_.setStatus(kStatusActivity, LocalText("线程下载完毕......") + threadNote);
  events_.showMessage(completionText(accountFolder, started, archiveNote), LocalText("信息"));
  return resultOf(threadCount);
}

DownloadResult Downloader::resultOf(int threadCount) const {
  const DownloadRun& run = run_;
  DownloadResult result;
  result.started = true;
  result.poolStarted = run.PoolStarted.load();
  result.dryRun = run.DryRun.load();
  result.found = run.PhotosFound.load();
  result.handled = run.PhotosDone.load();
  result.skipped = run.PhotosAlreadySaved.load();
  result.failed = run.PhotosFailed.load();
  result.saved = result.dryRun ? 0 : result.handled - result.skipped - result.failed;
  result.retried = run.PhotosRetried.load();
  result.albumsFailed = run.AlbumsFailed.load();
  result.albumsShort = run.AlbumsShort.load();
  result.smaller = run.PhotosReduced.load();
  result.enlarged = run.PhotosEnlarged.load();
  result.diskFull = run.DiskFull.load();
  result.bytes = run.BytesReceived.load();
  result.threads = threadCount;
  result.failures = run.failures();
  result.notes = run.notes();
  result.reduced = run.reducedPhotos();
  result.planned = run.planned();
  result.failureListPath = run.FailureListPath;
  result.failureListError = run.FailureListError;
  result.syncError = run.SyncError;
  return result;
}

}  // namespace qz
