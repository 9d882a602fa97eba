// Task records, the process-wide task queue and the dispatcher.
//
// The queue is a deque of json-c records under TaskQueueLock, so that taking
// the oldest record costs the same however many wait behind it.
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

/// TaskQueue: records in queued order; each entry holds the queue's reference.
/// Never destroyed, so that a worker still busy while the process ends does
/// not reach a destroyed queue.
std::deque<json_object*>& TaskQueue() {
  static auto* queue = new std::deque<json_object*>();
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

/// Takes the oldest record with the queue's reference; null when empty.
json_object* TakeOldest() {
  std::lock_guard<SectionLock> hold(TaskQueueLock());
  auto& queue = TaskQueue();
  if (queue.empty()) return nullptr;
  json_object* record = queue.front();
  queue.pop_front();
  return record;
}

void Route(json_object* record, TaskHandlers* handlers) {
  std::optional<std::string> command = MemberText(record, TaskCommandKey());
  if (!command || handlers == nullptr) return;
  if (*command == AddAlbumCommand()) {
    handlers->ExpandAlbum(TextOrEmpty(record, AlbumIdKey()), TextOrEmpty(record, SaveFolderKey()));
  } else if (*command == FetchPhotoCommand()) {
    handlers->FetchPhoto(TextOrEmpty(record, PhotoTitleKey()),
                         TextOrEmpty(record, PhotoAddressKey()),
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

void QueueTask(json_object* record) {
  // Raised before the record can be taken, so that no handler can bring the
  // count to 0 while records remain.
  ++CurrentRun().PendingTasks;
  {
    std::lock_guard<SectionLock> hold(TaskQueueLock());
    TaskQueue().push_back(record);
  }
  TaskPool().post(0);
}

int TaskJob(int /*slot*/, const void* /*thread*/, int /*param*/) {
  DispatchTask();
  return 0;
}

void DispatchTask() {
  json_object* record = TakeOldest();
  if (record == nullptr) return;
  Route(record, installedHandlers.load());
  json_object_put(record);
}

int QueuedTaskCount() {
  std::lock_guard<SectionLock> hold(TaskQueueLock());
  return static_cast<int>(TaskQueue().size());
}

}  // namespace qz
