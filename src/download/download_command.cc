// StartDownload: the selected albums become album tasks on the worker pool;
// the window stays responsive until every task of the run has finished.
#include "download/download_command.h"

#include <atomic>
#include <vector>

#include "download/album_expansion.h"
#include "download/current_photo_list.h"
#include "download/download_run.h"
#include "download/failure_list.h"
#include "download/file_system.h"
#include "download/folder_lock.h"
#include "download/folders.h"
#include "download/photo_fetch.h"
#include "download/photo_file.h"
#include "download/progress.h"
#include "download/safe_name.h"
#include "download/saved_photos.h"
#include "download/task_queue.h"
#include "download/thread_count.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/process_web_session.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

std::atomic<bool> g_downloading{false};
std::atomic<bool> g_skipSaved{true};
std::atomic<bool> g_dryRun{false};

class EngineHandlers final : public TaskHandlers {
 public:
  void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) override {
    ExpandAlbumTask(albumId, albumFolder);
  }
  void FetchPhoto(const std::string& title, const std::string& address, const std::string& key,
                  const std::string& albumFolder) override {
    qz::FetchPhoto(title, address, key, albumFolder);
  }
};

/// Clears the running flag however StartDownload returns.
struct RunningGuard {
  ~RunningGuard() { g_downloading = false; }
};

std::string SaveFolder() { return Window().editText(kSaveFolderEdit); }
std::string FriendNumber() { return Window().editText(kFriendNumberEdit); }

/// Makes the saved photos durable with one sync of their file system.
/// False, with the reason, when the sync failed: photos may not be on disk.
bool SyncFolder(const std::string& folder, std::string* error) {
  return FlushFilesBelow(ToFileSystemPath(folder), error);
}

std::atomic<FolderSync> g_folderSync{SyncFolder};

std::string CountLine(int count, const char* what) {
  return "\n" + LocalText("有 ") + std::to_string(count) + LocalText(what);
}

/// Writes the run's failure list, or removes the one an earlier run left;
/// returns the line of the completion message about it.
std::string ListLine(const std::string& accountFolder) {
  DownloadRun& run = CurrentRun();
  std::vector<FailedPhoto> entries = run.failures();
  std::vector<FailedPhoto> notes = run.notes();
  entries.insert(entries.end(), notes.begin(), notes.end());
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
std::string CompletionText(const std::string& accountFolder, bool poolStarted,
                           const std::string& archiveNote) {
  DownloadRun& run = CurrentRun();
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
  if (albums > 0) text += CountLine(albums, " 个相册的相片列表无法获取.");
  if (untitled > 0) text += CountLine(untitled, " 张相片在列表中没有可读的名称,已随机命名.");
  if (run.DiskFull.load()) text += "\n" + LocalText("磁盘已满,相片无法全部保存.");
  if (!run.SyncError.empty())
    text += "\n" + LocalText("写入磁盘失败,相片可能没有完整保存: ") + run.SyncError;
  return text + ListLine(accountFolder);
}

void QueueAlbumTasks(const std::vector<int>& rows) {
  AlbumTableOps& table = Table();
  // Every album counts as opening before the first one can finish.
  CurrentRun().AlbumsOpening = static_cast<int>(rows.size());
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    std::string name = table.cellText(*row, 0);
    // A name too long for one folder name is shortened, not left to fail
    // every photo of the album.
    std::string albumFolder =
        SaveFolder() + "/" + FriendNumber() + "/" + FitFileName(SafeNamePart(name), "");
    if (!CurrentRun().DryRun.load()) MakeDirectoryPath(albumFolder);
    QueueTask(NewAlbumTask(table.cellText(*row, 4), albumFolder));
  }
}

}  // namespace

void ExpandAlbumTask(const std::string& albumId, const std::string& albumFolder) {
  if (ProcessWebSession().speaksCurrentDialect()) return ExpandCurrentAlbum(albumId, albumFolder);
  qz::ExpandAlbum(albumId, albumFolder);
}

bool DownloadRunning() { return g_downloading.load(); }

void SetDownloadSettings(const DownloadSettings& settings) {
  g_skipSaved = settings.skipSaved;
  g_dryRun = settings.dryRun;
}

void SetFolderSync(FolderSync sync) { g_folderSync = sync != nullptr ? sync : SyncFolder; }

void InstallDownloadHandlers() {
  static EngineHandlers handlers;
  SetTaskHandlers(&handlers);
}

void StartDownload() {
  std::vector<int> rows = Table().selectedRows();
  if (rows.empty()) {
    Window().showMessage(LocalText("请先选择要下载的相册在开始!"), LocalText("信息"));
    return;
  }
  // A second start would restart the pool under the running tasks.
  bool idle = false;
  if (!g_downloading.compare_exchange_strong(idle, true)) return;
  RunningGuard guard;

  WorkerPool& pool = TaskPool();
  pool.stop(0);
  const int typed = ParseThreadCount(Window().editText(kThreadCountEdit));
  const int threadCount = BoundedThreadCount(typed);
  bool started = pool.start(TaskJob, threadCount, threadCount);
  // A count past the bound is not what the user typed: say what was used.
  const std::string threadNote =
      typed > threadCount ? LocalText("(下载线程: ") + std::to_string(threadCount) + ")" : "";

  DownloadRun& run = CurrentRun();
  run.reset(0);
  run.PoolStarted = started;
  ResetProgress();
  run.SkipSaved = g_skipSaved.load();
  run.DryRun = g_dryRun.load();
  std::string accountFolder = SaveFolder() + "/" + FriendNumber();
  if (!run.DryRun) MakeDirectoryPath(accountFolder);
  run.SaveMode = Window().comboIndex();

  // Another program downloading into this folder goes first: this run then
  // finds what it saved.
  // A run that writes no photo (a dry run, a save mode that saves nothing)
  // leaves the folder as it is.
  bool writes = !run.DryRun && (run.SaveMode == kSaveByTitle || run.SaveMode == kSaveByRandomName);
  FolderLock folderLock;
  if (writes && !folderLock.tryLock(accountFolder)) {
    Window().setStatus(kStatusActivity,
                       LocalText("另一个下载正在保存到这个文件夹,等待它完毕......"));
    Window().runEventsWhile([&] { return !folderLock.tryLock(accountFolder); });
  }
  RunArchive().begin(accountFolder, run.SkipSaved, !writes);
  Window().setStatus(kStatusActivity,
                     LocalText("下载线程开始中,请等待下载完毕......") + threadNote);

  // Without workers nothing would ever take the tasks: do not wait for them.
  if (started) QueueAlbumTasks(rows);
  Window().runEventsWhile([&run] { return run.PendingTasks.load() > 0; });

  // The archive's last rows and its close go on beside the folder's sync.
  RunArchive().endMeanwhile();
  // A dry run's list is the caller's to show.
  if (run.DryRun) {
    RunArchive().end();
    return;
  }
  // Nothing written, nothing to make durable: a re-run of a complete folder
  // does not wait for what other programs wrote to the file system.
  int saved = run.PhotosDone.load() - run.PhotosAlreadySaved.load() - run.PhotosFailed.load();
  if (saved > 0) g_folderSync.load()(accountFolder, &run.SyncError);
  std::string archiveNote = RunArchive().end();
  Window().setStatus(kStatusActivity, LocalText("线程下载完毕......") + threadNote);
  Window().showMessage(CompletionText(accountFolder, started, archiveNote), LocalText("信息"));
}

}  // namespace qz
