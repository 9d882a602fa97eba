// Task records, an engine's task queue and the dispatcher.
//
// The queue is a deque under its lock, so that taking the oldest record
// costs the same however many wait behind it. An entry is a json-c record or
// a compact photo task.
#include "download/task_queue.h"

#include <json-c/json.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "download/worker_slot.h"
#include "text/code_page.h"

namespace qz {
namespace {

// The record takes over the new string, so the caller releases only the record. The length is
// passed along, so a zero byte inside value does not cut it short.
void AddText(json_object* record, const std::string& key, const std::string& value) {
  json_object_object_add(record, key.c_str(),
                         json_object_new_string_len(value.data(), static_cast<int>(value.size())));
}

/// A string member's text; nothing when the member is missing or no string.
std::optional<std::string> MemberText(json_object* record, const std::string& key) {
  // A borrowed pointer: the record keeps its reference, so it is not put here. A JSON null also
  // arrives as nullptr.
  json_object* member = json_object_object_get(record, key.c_str());
  // Without the type check json-c would turn a number or an object into its JSON text, and 5 would
  // pass for "5".
  if (member == nullptr || !json_object_is_type(member, json_type_string)) return std::nullopt;
  return std::string(json_object_get_string(member),
                     static_cast<size_t>(json_object_get_string_len(member)));
}

std::string TextOrEmpty(json_object* record, const std::string& key) {
  return MemberText(record, key).value_or(std::string());
}

/// The form member's value, and back; an absent or unknown one is kFull.
const char* FormText(PhotoForm form) { return form == PhotoForm::kReduced ? "1" : "2"; }
// An empty optional equals no string, so a missing member falls through both tests to kFull.
PhotoForm FormOf(json_object* record) {
  std::optional<std::string> text = MemberText(record, PhotoFormKey());
  if (text == std::string("1")) return PhotoForm::kReduced;
  if (text == std::string("2")) return PhotoForm::kEnlarges;
  return PhotoForm::kFull;
}

// Borrows record; dispatch releases it afterwards. A record without a command, or with an unknown
// one, is dropped without a call to the handlers.
void Route(json_object* record, TaskHandlers* handlers, WorkerSlot& worker) {
  std::optional<std::string> command = MemberText(record, TaskCommandKey());
  if (!command || handlers == nullptr) return;
  if (*command == AddAlbumCommand()) {
    // A record names no listing: the album's facts are unknown.
    AlbumTask album;
    album.id = TextOrEmpty(record, AlbumIdKey());
    album.folder = TextOrEmpty(record, SaveFolderKey());
    handlers->expandAlbum(worker, album);
  } else if (*command == FetchPhotoCommand()) {
    // A record has no member for the photo's key, so the handler gets an empty one; only addPhoto
    // can pass a key on.
    handlers->fetchPhoto(worker, TextOrEmpty(record, PhotoTitleKey()),
                         TextOrEmpty(record, PhotoAddressKey()), std::string(),
                         TextOrEmpty(record, SaveFolderKey()), FormOf(record));
  }
}

}  // namespace

// Converted once, at the first call, and shared by all threads from then on. Records are written
// and read through these same functions, so the spelling of a member name cannot differ between
// the two sides.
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
const std::string& PhotoFormKey() {
  static const std::string text = LocalText("相片形式");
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

// The caller owns the returned record until it hands it to add().
json_object* NewAlbumTask(const std::string& albumId, const std::string& albumFolder) {
  json_object* record = json_object_new_object();
  AddText(record, TaskCommandKey(), AddAlbumCommand());
  AddText(record, AlbumIdKey(), albumId);
  AddText(record, SaveFolderKey(), albumFolder);
  return record;
}

json_object* NewPhotoTask(const std::string& title, const std::string& address,
                          const std::string& albumFolder, PhotoForm form) {
  json_object* record = json_object_new_object();
  AddText(record, TaskCommandKey(), FetchPhotoCommand());
  AddText(record, PhotoTitleKey(), title);
  AddText(record, PhotoAddressKey(), address);
  AddText(record, SaveFolderKey(), albumFolder);
  // FormText knows two values and would write kFull as "2", which FormOf reads back as kEnlarges;
  // so kFull is told by leaving the member out.
  if (form != PhotoForm::kFull) AddText(record, PhotoFormKey(), FormText(form));
  return record;
}

// Keeps a reference: the counter must outlive the queue.
TaskQueue::TaskQueue(std::atomic<int>& pending) : pending_(pending) {}

TaskQueue::~TaskQueue() {
  // The pool is stopped before the entries left are released. Records are raw json-c references
  // and need a put; the other fields of an entry free themselves.
  pool_.stop(0);
  std::lock_guard<SectionLock> hold(lock_);
  for (Entry& entry : queue_) {
    if (entry.record != nullptr) json_object_put(entry.record);
  }
}

// Set the handlers before tasks are queued: a worker that finds none has already taken its entry,
// which is then gone.
void TaskQueue::setHandlers(TaskHandlers* handlers) { handlers_.store(handlers); }

// A threadCount below 1 still gives one worker.
bool TaskQueue::startWorkers(int threadCount) {
  // The slots go with this start's jobs: a worker abandoned by a stop keeps
  // its own while a later start makes new ones.
  const int slots = std::max(threadCount, 1);
  std::shared_ptr<WorkerSlot[]> workers(new WorkerSlot[static_cast<size_t>(slots)]);
  // The pool's slot numbers count from 1, the array from 0. With 4 slots, 1 gives index 0 and 4
  // gives index 3; a number outside 1 to 4 is clamped to the nearest end.
  auto slotOf = [workers, slots](int slot) -> WorkerSlot& {
    return workers[static_cast<size_t>(std::clamp(slot, 1, slots) - 1)];
  };
  return pool_.start(
      [this, slotOf](int slot, ThreadHandle, int) {
        dispatch(slotOf(slot));
        return 0;
      },
      slots, StackSize{}, WorkerStart::kOnDemand,
      [this, slotOf](int slot) {
        if (TaskHandlers* handlers = handlers_.load()) handlers->workerIdle(slotOf(slot));
      });
}

bool TaskQueue::takeOldest(Entry* entry) {
  std::lock_guard<SectionLock> hold(lock_);
  if (queue_.empty()) return false;
  *entry = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void TaskQueue::append(Entry entry) {
  // Raised before the task can be taken, so that no handler can bring the
  // count to 0 while tasks remain.
  ++pending_;
  {
    // The entry is in the queue before the post: a job that ran earlier could find the queue empty
    // and return, leaving the entry without a job. The lock is released first, so the woken worker
    // need not wait for it.
    std::lock_guard<SectionLock> hold(lock_);
    queue_.push_back(std::move(entry));
  }
  pool_.post(0);
}

// Takes over the caller's reference to record. It must not be null, since dispatch tells the kinds
// of entry apart by that pointer.
void TaskQueue::add(json_object* record) { append(Entry{record, {}, {}, {}, {}, {}, {}}); }

void TaskQueue::addAlbum(AlbumTask album) {
  append(Entry{nullptr, std::make_unique<const AlbumTask>(std::move(album)), {}, {}, {}, {}, {}});
}

void TaskQueue::addPhoto(std::string title, std::string address, std::string key,
                         std::shared_ptr<const std::string> albumFolder, PhotoForm form) {
  // A photo without a key costs its entry just a null pointer.
  std::unique_ptr<const std::string> held;
  if (!key.empty()) held = std::make_unique<const std::string>(std::move(key));
  append(Entry{nullptr, nullptr, std::move(title), std::move(address), std::move(held),
               std::move(albumFolder), form});
}

// Handles one entry per posted job, outside the queue's lock, so a long download does not hold up
// the other workers.
void TaskQueue::dispatch(WorkerSlot& worker) {
  Entry entry;
  if (!takeOldest(&entry)) return;
  // Loaded once, so the whole task goes to the same handlers even if setHandlers runs meanwhile.
  TaskHandlers* handlers = handlers_.load();
  if (entry.record != nullptr) {
    Route(entry.record, handlers, worker);
    json_object_put(entry.record);
  } else if (handlers == nullptr) {
    return;
  } else if (entry.album != nullptr) {
    handlers->expandAlbum(worker, *entry.album);
  } else {
    // Stands in for a missing key and a missing folder alike. Being a named string, it lets both
    // choices yield a reference instead of copying the text.
    static const std::string kNoKey;
    handlers->fetchPhoto(worker, entry.title, entry.address, entry.key ? *entry.key : kNoKey,
                         entry.folder ? *entry.folder : kNoKey, entry.form);
  }
}

// Counts waiting entries; one that a worker has taken is no longer included.
int TaskQueue::size() {
  std::lock_guard<SectionLock> hold(lock_);
  return static_cast<int>(queue_.size());
}

}  // namespace qz
