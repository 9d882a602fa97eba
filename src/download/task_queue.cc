// Task records, the process-wide task queue and the dispatcher.
//
// The queue is a deque under TaskQueueLock, so that taking the oldest record
// costs the same however many wait behind it. An entry is a json-c record or
// a compact photo task.
#include "download/task_queue.h"

#include <json-c/json.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "download/download_run.h"
#include "pool/section_lock.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"

namespace qz {
namespace {

std::atomic<TaskHandlers*> installedHandlers{nullptr};

/// One queued task: a json-c record (holding the queue's reference), or,
/// when record is null, a photo task.
struct QueuedTask {
  json_object* record = nullptr;
  std::string title;
  std::string address;
  std::unique_ptr<const std::string> key;  // null when the list names no key
  std::shared_ptr<const std::string> folder;
};

/// TaskQueue: tasks in queued order. Never destroyed, so that a worker still
/// busy while the process ends does not reach a destroyed queue.
std::deque<QueuedTask>& TaskQueue() {
  static auto* queue = new std::deque<QueuedTask>();
  return *queue;
}

void AddText(json_object* record, const std::string& key, const std::string& value) {
  json_object_object_add(record, key.c_str(),
                         json_object_new_string_len(value.data(), static_cast<int>(value.size())));
}

/// A string member's text; nothing when the member is missing or no string.
std::optional<std::string> MemberText(json_object* record, const std::string& key) {
  json_object* member = json_object_object_get(record, key.c_str());
  if (member == nullptr || !json_object_is_type(member, json_type_string)) return std::nullopt;
  return std::string(json_object_get_string(member),
                     static_cast<size_t>(json_object_get_string_len(member)));
}

std::string TextOrEmpty(json_object* record, const std::string& key) {
  return MemberText(record, key).value_or(std::string());
}

/// Takes the oldest task; false when the queue is empty.
bool TakeOldest(QueuedTask* task) {
  std::lock_guard<SectionLock> hold(TaskQueueLock());
  auto& queue = TaskQueue();
  if (queue.empty()) return false;
  *task = std::move(queue.front());
  queue.pop_front();
  return true;
}

void Append(QueuedTask task) {
  // Raised before the task can be taken, so that no handler can bring the
  // count to 0 while tasks remain.
  ++CurrentRun().PendingTasks;
  {
    std::lock_guard<SectionLock> hold(TaskQueueLock());
    TaskQueue().push_back(std::move(task));
  }
  TaskPool().post(0);
}

void Route(json_object* record, TaskHandlers* handlers) {
  std::optional<std::string> command = MemberText(record, TaskCommandKey());
  if (!command || handlers == nullptr) return;
  if (*command == AddAlbumCommand()) {
    handlers->ExpandAlbum(TextOrEmpty(record, AlbumIdKey()), TextOrEmpty(record, SaveFolderKey()));
  } else if (*command == FetchPhotoCommand()) {
    handlers->FetchPhoto(TextOrEmpty(record, PhotoTitleKey()),
                         TextOrEmpty(record, PhotoAddressKey()), std::string(),
                         TextOrEmpty(record, SaveFolderKey()));
  }
}

}  // namespace

const std::string& TaskCommandKey() {
  static const std::string text = LocalText("任务命令");
  return text;
}
const std::string& AlbumIdKey() {
  static const std::string text = LocalText("相册ID");
  return text;
}
const std::string& PhotoTitleKey() {
  static const std::string text = LocalText("相片名称");
  return text;
}
const std::string& PhotoAddressKey() {
  static const std::string text = LocalText("相片地址");
  return text;
}
const std::string& SaveFolderKey() {
  static const std::string text = LocalText("保存目录");
  return text;
}
const std::string& AddAlbumCommand() {
  static const std::string text = LocalText("加入相册");
  return text;
}
const std::string& FetchPhotoCommand() {
  static const std::string text = LocalText("下载相片");
  return text;
}

json_object* NewAlbumTask(const std::string& albumId, const std::string& albumFolder) {
  json_object* record = json_object_new_object();
  AddText(record, TaskCommandKey(), AddAlbumCommand());
  AddText(record, AlbumIdKey(), albumId);
  AddText(record, SaveFolderKey(), albumFolder);
  return record;
}

json_object* NewPhotoTask(const std::string& title, const std::string& address,
                          const std::string& albumFolder) {
  json_object* record = json_object_new_object();
  AddText(record, TaskCommandKey(), FetchPhotoCommand());
  AddText(record, PhotoTitleKey(), title);
  AddText(record, PhotoAddressKey(), address);
  AddText(record, SaveFolderKey(), albumFolder);
  return record;
}

void SetTaskHandlers(TaskHandlers* handlers) { installedHandlers.store(handlers); }

WorkerPool& TaskPool() {
  static WorkerPool pool;
  return pool;
}

SectionLock& TaskQueueLock() {
  static auto* lock = new SectionLock();  // never destroyed, as TaskQueue
  return *lock;
}

void QueueTask(json_object* record) { Append(QueuedTask{record, {}, {}, {}, {}}); }

void QueuePhotoTask(std::string title, std::string address, std::string key,
                    std::shared_ptr<const std::string> albumFolder) {
  std::unique_ptr<const std::string> held;
  if (!key.empty()) held = std::make_unique<const std::string>(std::move(key));
  Append(QueuedTask{nullptr, std::move(title), std::move(address), std::move(held),
                    std::move(albumFolder)});
}

int TaskJob(int /*slot*/, const void* /*thread*/, int /*param*/) {
  DispatchTask();
  return 0;
}

void DispatchTask() {
  QueuedTask task;
  if (!TakeOldest(&task)) return;
  TaskHandlers* handlers = installedHandlers.load();
  if (task.record != nullptr) {
    Route(task.record, handlers);
    json_object_put(task.record);
  } else if (handlers != nullptr) {
    static const std::string kNoKey;
    handlers->FetchPhoto(task.title, task.address, task.key ? *task.key : kNoKey,
                         task.folder ? *task.folder : kNoKey);
  }
}

int QueuedTaskCount() {
  std::lock_guard<SectionLock> hold(TaskQueueLock());
  return static_cast<int>(TaskQueue().size());
}

}  // namespace qz
