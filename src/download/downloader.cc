// Downloader: the selected albums become album tasks on the worker pool;
// the front end stays responsive until every task of the run has finished.
#include "download/downloader.h"

#include <ctime>
#include <thread>
#include <vector>

#include "download/album_expansion.h"
#include "download/album_folder_end.h"
#include "download/current_photo_list.h"
#include "download/failure_list.h"
#include "download/file_system.h"
#include "download/folder_lock.h"
#include "download/folders.h"
#include "download/left_temporaries.h"
#include "download/photo_fetch.h"
#include "download/photo_file.h"
#include "download/safe_name.h"
#include "download/temp_file.h"
#include "download/thread_count.h"
#include "download/worker_slot.h"
#include "text/code_page.h"
#include "text/shown_path.h"
#include "ui/engine_events.h"
#include "web/web_session.h"

namespace qz {
namespace {

/// Clears the running flag however run() returns.
struct RunningGuard {
  std::atomic<bool>& flag;
  ~RunningGuard() { flag = false; }
};

/// Publishes the run's context to the handlers while the run goes.
struct ContextGuard {
  std::atomic<RunContext*>& published;
  ContextGuard(std::atomic<RunContext*>& slot, RunContext* context) : published(slot) {
    published = context;
  }
  ~ContextGuard() { published = nullptr; }
};

/// The album task of the dialect the session speaks.
void ExpandAlbumOf(RunContext& context, const AlbumTask& album) {
  if (context.web.speaksCurrentDialect()) return ExpandCurrentAlbum(context, album);
  ExpandClassicAlbum(context, album);
}

/// Takes the photo tasks of one album instead of fetching them; the album
/// task itself runs as in a download.
class CollectingHandlers final : public TaskHandlers {
 public:
  CollectingHandlers(RunContext& context, std::vector<ListedPhoto>* photos)
      : context_(context), photos_(photos) {}
  void expandAlbum(WorkerSlot& /*worker*/, const AlbumTask& album) override {
    ExpandAlbumOf(context_, album);
  }
  void fetchPhoto(WorkerSlot& /*worker*/, const std::string& title, const std::string& address,
                  const std::string& key, const std::string& /*albumFolder*/,
                  PhotoForm form) override {
    photos_->push_back({title, address, key, form == PhotoForm::kReduced});
    context_.endTask();
  }

 private:
  RunContext& context_;
  std::vector<ListedPhoto>* photos_;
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

Downloader::Downloader(EngineEvents& events, WebSession& web, Catalogue& lists)
    : events_(events),
      web_(web),
      lists_(lists),
      writeback_(WriteOutFilesBelow),
      folderSync_(SyncFolder),
      tasks_(run_.pendingTasks) {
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
    run.failureListError = error;
    return "\n" + LocalText("失败清单无法写入: ") + error;
  }
  run.failureListPath = path;
  return "\n" + LocalText("清单: ") + ShownPath(path);
}

/// "下载完毕!" and, when something was lost, what and where it is listed.
std::string Downloader::completionText(const std::string& accountFolder, bool poolStarted,
                                       const std::string& archiveNote,
                                       const AlbumAnswers& answers) {
  DownloadRun& run = run_;
  std::string text = LocalText("下载完毕!");
  if (!poolStarted) return text + "\n" + LocalText("下载线程无法启动,没有相片被下载.");
  int already = run.photosAlreadySaved.load();
  if (already > 0) {
    text += "\n" + LocalText("已有 ") + std::to_string(already) + LocalText(" 张相片,未重复下载.");
  }
  if (!archiveNote.empty()) text += "\n" + archiveNote;
  int photos = run.photosFailed.load();
  int albums = run.albumsFailed.load();
  int untitled = static_cast<int>(run.notes().size()) + run.photosUntitled.load();
  if (photos > 0) text += CountLine(photos, " 张相片下载失败.");
  const int failedLists = albums - run.albumsShort.load();
  if (failedLists > 0) text += CountLine(failedLists, " 个相册的相片列表无法获取.");
  for (const std::string& line : run.totalsLines()) text += "\n" + line;
  if (untitled > 0) text += CountLine(untitled, " 张相片在列表中没有可读的名称,已随机命名.");
  int reduced = run.photosReduced.load();
  int enlarged = run.photosEnlarged.load();
  if (reduced > 0) text += "\n" + std::to_string(reduced) + LocalText(" 张相片只取得较小的图片");
  if (enlarged > 0) text += "\n" + std::to_string(enlarged) + LocalText(" 张相片已换成原图");
  for (const std::string& note : answers.notes()) text += "\n" + Utf8ToLocal(note);
  if (run.diskFull.load()) text += "\n" + LocalText("磁盘已满,相片无法全部保存.");
  if (!run.syncError.empty())
    text += "\n" + LocalText("写入磁盘失败,相片可能没有完整保存: ") + run.syncError;
  return text + listLine(accountFolder);
}

void Downloader::queueAlbumTasks(const RunContext& context, const DownloadRequest& request,
                                 bool clearLeftovers) {
  // Every album counts as opening before the first one can finish.
  run_.albumsOpening = static_cast<int>(request.albums.size());
  std::vector<std::string> folders;
  for (const auto& album : request.albums) {
    // A name too long for one folder name is shortened, not left to fail
    // every photo of the album; one the account folder's own files take is
    // set apart; one Windows would not keep is made one it keeps.
    folders.push_back(AlbumFolderIn(request.saveFolder + "/" + request.account, album.name));
    if (!context.settings.dryRun) MakeDirectoryPath(folders.back());
    // All before the first task: two albums may share a folder, and this
    // run's own files must not go.
    if (clearLeftovers) RemoveLeftTemporaries(ToFileSystemPath(folders.back()));
    if (context.settings.recordLists) run_.listed.addAlbum(folders.back(), album);
  }
  for (size_t k = request.albums.size(); k-- > 0;) {
    const SelectedAlbum& album = request.albums[k];
    tasks_.addAlbum({album.id, album.name, album.facts, folders[k]});
  }
  for (size_t k = 0; k < request.albums.size(); ++k)
    run_.addAlbum(request.albums[k].id, request.albums[k].name, folders[k]);
}

// A worker's held photo keeps its run going: a worker holding one runs
// while its run's context is published.
void Downloader::workerIdle(WorkerSlot& worker) {
  if (worker.held != nullptr) FinishHeldPhoto(*context_.load(), worker);
}

void Downloader::expandAlbum(WorkerSlot& worker, const AlbumTask& album) {
  RunContext& context = *context_.load();
  FinishHeldPhoto(context, worker);
  if (expansion_) return expansion_(context, album);
  ExpandAlbumOf(context, album);
}

void Downloader::fetchPhoto(WorkerSlot& worker, const std::string& title,
                            const std::string& address, const std::string& key,
                            const std::string& albumFolder, PhotoForm form) {
  qz::FetchPhoto(*context_.load(), worker, title, address, key, albumFolder, form);
}

void Downloader::setFolderSync(FolderSync sync) {
  folderSync_ = sync != nullptr ? sync : SyncFolder;
}

void Downloader::armKillPoint(const std::string& name, long count) {
  archive_.killSwitch().arm(name, count);
}

void Downloader::stopWorkers() { tasks_.pool().stop(0); }

void Downloader::setAlbumExpansion(AlbumExpansion expand) { expansion_ = std::move(expand); }

PhotoListResult Downloader::listPhotos(const std::string& account, const SelectedAlbum& album,
                                       const std::map<std::string, std::string>& answers) {
  // A listing of its own: its counts, answers and queue are no run's.
  DownloadRun run;
  AlbumAnswers albumAnswers;
  albumAnswers.set(answers);
  ProgressMeter progress;
  TaskQueue tasks(run.pendingTasks);
  RunContext context{events_, web_,     lists_,   run,          archive_,
                     tasks,   progress, writeback_, albumAnswers, RunSettings{}};
  context.settings.account = account;
  context.settings.listing = true;
  PhotoListResult result;
  CollectingHandlers handlers(context, &result.photos);
  tasks.setHandlers(&handlers);
  tasks.addAlbum({album.id, album.name, album.facts, std::string()});
  WorkerSlot worker;  // this thread's: no photo is held here
  while (tasks.size() > 0) tasks.dispatch(worker);
  tasks.setHandlers(nullptr);
  result.ok = run.albumsFailed.load() == 0;
  if (result.ok) return result;
  const auto failures = run.failures();
  result.error = failures.empty() ? std::string("the photo list could not be fetched")
                                  : failures.back().reason;
  return result;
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
  // Wiped when the run ends, however it ends.
  AlbumAnswers answers;
  answers.set(request.answers);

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
  run.reset();
  run.poolStarted = started;
  progress_.reset();
  RunContext context{events_, web_,      lists_,     run,     archive_,
                     tasks_,  progress_, writeback_, answers, RunSettings{}};
  RunSettings& settings = context.settings;
  settings.skipSaved = request.skipSaved;
  settings.dryRun = request.dryRun;
  // The account of the run is the one asked for: a number typed while the
  // run goes does not change the lists its albums fetch.
  settings.account = request.account;
  settings.naming = request.naming;
  settings.recordLists = !request.dryRun;
  settings.metadata = request.metadata;
  settings.pages = request.gallery;
  std::string accountFolder = request.saveFolder + "/" + request.account;
  if (!settings.dryRun) MakeDirectoryPath(accountFolder);

  // Another program downloading into this folder goes first: this run then
  // finds what it saved.
  // A run that writes no photo (a dry run) leaves the folder as it is.
  const bool writes = !settings.dryRun;
  FolderLock folderLock;
  if (writes && !folderLock.tryLock(accountFolder)) {
    events_.setStatus(kStatusActivity,
                      LocalText("另一个下载正在保存到这个文件夹,等待它完毕......"));
    events_.runEventsWhile([&] { return !folderLock.tryLock(accountFolder); });
  }
  // A lock file that is a link is not written through: the run goes on
  // without the lock, and says so.
  std::string lockNote;
  if (!folderLock.refused().empty()) {
    lockNote = LocalText("下载锁 ") + ShownPath(accountFolder + "/" + LockFileName()) +
               LocalText(" 无法使用, 本次下载没有加锁 (") + folderLock.refused() + ").";
  }
  // A folder nothing can be written into (a read-only medium) still has
  // its archive read: what it holds counts as saved, and only the photos
  // that are missing fail, each before its request.
  const bool writable = writes && FolderTakesFiles(ToFileSystemPath(accountFolder));
  archive_.begin(accountFolder, settings.skipSaved, !writable);
  // Several workers: the disk writes the saved photos while they fetch. One
  // worker's fetches and saves take turns, and requests for writeback made
  // beside them slowed it down (2000 photos of 100 KiB: a tenth), except
  // for large photos (400 KiB and up); the rest waits for the final sync.
  const bool oneWorker = threadCount == 1;
  settings.writebackFromBytes =
      oneWorker ? kOneWorkerWritebackFromBytes : PhotoFile::kWritebackFromBytes;
  if (writable && !oneWorker) writeback_.start(ToFileSystemPath(accountFolder));
  settings.mayHold = HoldingPays(threadCount);
  events_.setStatus(kStatusActivity, LocalText("下载线程开始中,请等待下载完毕......") + threadNote);

  // Without workers nothing would ever take the tasks: do not wait for them.
  // Holding the folder's lock, no other run has a temporary file in it.
  {
    ContextGuard published(context_, &context);
    if (started) queueAlbumTasks(context, request, writable && folderLock.held());
    events_.runEventsWhile([&run] { return run.pendingTasks.load() > 0; });
    context.waitForEndings();
  }
  writeback_.stop();

  // A dry run's list is the caller's to show.
  if (settings.dryRun) {
    archive_.end();
    return resultOf(settings, threadCount);
  }
  // Before the final sync, which then makes the times and files durable
  // too; a re-run that fetches nothing still gives its photos their times.
  // Nothing written, nothing to make durable: a re-run of a complete folder
  // does not wait for what other programs wrote to the file system.
  int saved = run.photosDone.load() - run.photosAlreadySaved.load() - run.photosFailed.load();
  // A folder nothing can be written into keeps its files as they are.
  const std::vector<RecordedFolder> recorded = run.listed.take();
  const FolderEnd folderEnd =
      writable ? FinishAlbumFolders(recorded, archive_, run.failures(), settings.account,
                                    settings.metadata, saved > 0,
                                    static_cast<int64_t>(std::time(nullptr)))
               : FolderEnd();
  // The pages are made from the metadata files: without them, none.
  std::string pagesLine;
  if (writable && settings.metadata && settings.pages && folderPages_) {
    std::vector<std::string> albumFolders;
    for (const RecordedFolder& folder : recorded) albumFolders.push_back(folder.folder);
    pagesLine = folderPages_(albumFolders, accountFolder);
  }
  if (saved > 0) {
    // The archive's last rows and its close go on beside the folder's sync.
    archive_.endMeanwhile();
    folderSync_.load()(accountFolder, &run.syncError);
  }
  std::string archiveNote = archive_.end();
  if (!folderEnd.metadataError.empty()) {
    const std::string line = LocalText("相册信息无法写入: ") + folderEnd.metadataError;
    archiveNote = archiveNote.empty() ? line : archiveNote + "\n" + line;
  }
  if (!lockNote.empty()) {
    archiveNote = archiveNote.empty() ? lockNote : lockNote + "\n" + archiveNote;
  }
  events_.setStatus(kStatusActivity, LocalText("线程下载完毕......") + threadNote);
  // Last, after what went wrong: where the saved albums can be looked at.
  std::string completion = completionText(accountFolder, started, archiveNote, answers);
  if (!pagesLine.empty()) completion += "\n" + pagesLine;
  events_.showMessage(completion, LocalText("信息"));
  return resultOf(settings, threadCount);
}

DownloadResult Downloader::resultOf(const RunSettings& settings, int threadCount) const {
  const DownloadRun& run = run_;
  DownloadResult result;
  result.started = true;
  result.poolStarted = run.poolStarted.load();
  result.dryRun = settings.dryRun;
  result.found = run.photosFound.load();
  result.handled = run.photosDone.load();
  result.skipped = run.photosAlreadySaved.load();
  result.failed = run.photosFailed.load();
  result.saved = result.dryRun ? 0 : result.handled - result.skipped - result.failed;
  result.retried = run.photosRetried.load();
  result.albumsFailed = run.albumsFailed.load();
  result.albumsShort = run.albumsShort.load();
  result.smaller = run.photosReduced.load();
  result.enlarged = run.photosEnlarged.load();
  result.diskFull = run.diskFull.load();
  result.bytes = run.bytesReceived.load();
  result.threads = threadCount;
  result.failures = run.failures();
  result.notes = run.notes();
  result.reduced = run.reducedPhotos();
  result.planned = run.planned();
  result.albums = run.albumOutcomes();
  result.failureListPath = run.failureListPath;
  result.failureListError = run.failureListError;
  result.syncError = run.syncError;
  return result;
}

}  // namespace qz
