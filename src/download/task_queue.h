// Task records, the process-wide task queue and the dispatcher.
//
// A TaskRecord is a json-c object of strings (local code page). QueueTask and
// QueuePhotoTask are the ways onto TaskQueue; each record goes with one
// wake-up of the worker pool, and each wake-up takes the oldest record. Photo
// tasks of the engine wait as compact records (title, address, the photo's
// key where its list names one, and a folder shared by the album's photos) rather than one json-c
// object each: a queue of 100 000 photos then holds well under 0.5 KiB a photo.
#pragma once

#include <memory>
#include <string>

struct json_object;

namespace qz {

class WorkerPool;
class SectionLock;

/// Keys and command values of a record (local code page).
const std::string& TaskCommandKey();     // "任务命令"
const std::string& AlbumIdKey();         // "相册ID"
const std::string& PhotoTitleKey();      // "相片名称"
const std::string& PhotoAddressKey();    // "相片地址"
const std::string& SaveFolderKey();      // "保存目录"
const std::string& AddAlbumCommand();    // "加入相册"
const std::string& FetchPhotoCommand();  // "下载相片"

/// New records holding the only reference, members in their fixed order.
json_object* NewAlbumTask(const std::string& albumId, const std::string& albumFolder);
json_object* NewPhotoTask(const std::string& title, const std::string& address,
                          const std::string& albumFolder);

/// The handlers DispatchTask routes to. The download engine installs the real
/// ones; tests install their own.
class TaskHandlers {
 public:
  virtual ~TaskHandlers() = default;
  virtual void ExpandAlbum(const std::string& albumId, const std::string& albumFolder) = 0;
  /// key: the photo's key in its list (today's service's lloc); empty when
  /// the list names none.
  virtual void FetchPhoto(const std::string& title, const std::string& address,
                          const std::string& key, const std::string& albumFolder) = 0;
};
void SetTaskHandlers(TaskHandlers* handlers);

/// The process-wide pool the tasks run on.
WorkerPool& TaskPool();
/// The lock that guards every access to the process-wide task queue.
SectionLock& TaskQueueLock();

/// Raises PendingTasks, appends record (taking the caller's reference) under
/// TaskQueueLock, posts one wake-up to TaskPool().
void QueueTask(json_object* record);
/// As QueueTask(NewPhotoTask(title, address, *albumFolder)), in a compact
/// record that shares albumFolder with the album's other photos and also
/// carries the photo's key (an empty key takes no storage of its own).
void QueuePhotoTask(std::string title, std::string address, std::string key,
                    std::shared_ptr<const std::string> albumFolder);
/// Job routine of the pool: ignores its arguments and calls DispatchTask.
int TaskJob(int slot, const void* thread, int param);
/// Takes the oldest record and runs its handler on this thread.
void DispatchTask();
/// Records waiting in TaskQueue.
int QueuedTaskCount();

}  // namespace qz
