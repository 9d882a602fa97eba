// StartDownload: the selected albums become album tasks on the worker pool;
// the window stays responsive until every task of the run has finished.
#include "download/download_command.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <vector>

#include "download/album_expansion.h"
#include "download/current_photo_list.h"
#include "download/download_run.h"
#include "download/failure_list.h"
#include "download/folders.h"
#include "download/photo_fetch.h"
#include "download/progress.h"
#include "download/safe_name.h"
#include "download/task_queue.h"
#include "download/thread_count.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

std::atomic<bool> g_downloading{false};

class EngineHandlers final : public TaskHandlers {
 public:
  void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) override {
    if (SpeaksCurrentDialect()) return ExpandCurrentAlbum(albumId, albumFolder);
    qz::ExpandAlbum(albumId, albumFolder);
  }
  void FetchPhoto(const std::string& title, const std::string& address,
                  const std::string& albumFolder) override {
    qz::FetchPhoto(title, address, albumFolder);
  }
};

/// Clears the running flag however StartDownload returns.
struct RunningGuard {
  ~RunningGuard() { g_downloading = false; }
};

std::string SaveFolder() { return Window().editText(kSaveFolderEdit); }
std::string FriendNumber() { return Window().editText(kFriendNumberEdit); }

/// Makes the saved photos durable with one sync of their file system.
void SyncFolder(const std::string& folder) {
  int fd = ::open(ToFileSystemPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

/// "下载完毕!" and, when something was lost, what and where it is listed.
std::string CompletionText(const std::string& accountFolder, bool poolStarted) {
  DownloadRun& run = CurrentRun();
  std::string text = LocalText("下载完毕!");
  if (!poolStarted) return text + "\n" + LocalText("下载线程无法启动,没有相片被下载.");
  int photos = run.PhotosFailed.load();
  int albums = run.AlbumsFailed.load();
  if (photos == 0 && albums == 0) return text;
  std::string list = WriteFailureList(accountFolder, run.failures());
  if (photos > 0) {
    text += "\n" + LocalText("有 ") + std::to_string(photos) + LocalText(" 张相片下载失败.");
  }
  if (albums > 0) {
    text +=
        "\n" + LocalText("有 ") + std::to_string(albums) + LocalText(" 个相册的相片列表无法获取.");
  }
  if (!list.empty()) text += "\n" + LocalText("清单: ") + list;
  return text;
}

void QueueAlbumTasks(const std::vector<int>& rows) {
  AlbumTableOps& table = Table();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    std::string name = table.cellText(*row, 0);
    // A name too long for one folder name is shortened, not left to fail
    // every photo of the album.
    std::string albumFolder =
        SaveFolder() + "/" + FriendNumber() + "/" + FitFileName(SafeNamePart(name), "");
    MakeDirectoryPath(albumFolder);
    QueueTask(NewAlbumTask(table.cellText(*row, 4), albumFolder));
  }
}

}  // namespace

bool DownloadRunning() { return g_downloading.load(); }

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
  int threadCount = ParseThreadCount(Window().editText(kThreadCountEdit));
  int maxThreads = ParseThreadCount(Window().editText(kThreadCountEdit));
  bool started = pool.start(TaskJob, threadCount, maxThreads);

  DownloadRun& run = CurrentRun();
  run.reset(0);
  ResetProgress();
  std::string accountFolder = SaveFolder() + "/" + FriendNumber();
  MakeDirectoryPath(accountFolder);
  run.SaveMode = Window().comboIndex();
  Window().setStatus(kStatusActivity, LocalText("下载线程开始中,请等待下载完毕......"));

  // Without workers nothing would ever take the tasks: do not wait for them.
  if (started) QueueAlbumTasks(rows);
  Window().runEventsWhile([&run] { return run.PendingTasks.load() > 0; });

  SyncFolder(accountFolder);
  Window().setStatus(kStatusActivity, LocalText("线程下载完毕......"));
  Window().showMessage(CompletionText(accountFolder, started), LocalText("信息"));
}

}  // namespace qz
