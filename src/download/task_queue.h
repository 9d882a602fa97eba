// Task records, an engine's task queue and the dispatcher.
//
// A TaskRecord is a json-c object of strings (local code page). add and
// addPhoto are the ways onto a TaskQueue; each record goes with one
// wake-up of the worker pool, and each wake-up takes the oldest record. Photo
// tasks of the engine wait as compact records (title, address, the photo's
// key where its list names one, the form of its picture, and a folder shared
// by the album's photos) rather than one json-c object each: a queue of 100 000 photos then holds well under 0.5 KiB a photo.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "pool/section_lock.h"
#include "pool/worker_pool.h"
#include "ui/engine_requests.h"

struct json_object;

namespace qz {

class WorkerSlot;

/// Keys and command values of a record (local code page).
const std::string& TaskCommandKey();     // "任务命令"
const std::string& AlbumIdKey();         // "相册ID"
const std::string& PhotoTitleKey();      // "相片名称"
const std::string& PhotoAddressKey();    // "相片地址"
const std::string& SaveFolderKey();      // "保存目录"
const std::string& PhotoFormKey();       // "相片形式": "1" smaller, "2" replaces; absent: full
const std::string& AddAlbumCommand();    // "加入相册"
const std::string& FetchPhotoCommand();  // "下载相片"

/// Which form of its picture a photo task fetches.
enum class PhotoForm : unsigned char {
  kFull,      ///< the form its list names, saved under a new name
  kReduced,   ///< a smaller form, the largest one being unknown; saved under a new name
  kEnlarges,  ///< the largest form, replacing the smaller file an earlier run saved
};

/// New records holding the only reference, members in their fixed order
/// (the form only when it is not kFull).
json_object* NewAlbumTask(const std::string& albumId, const std::string& albumFolder);
json_object* NewPhotoTask(const std::string& title, const std::string& address,
                          const std::string& albumFolder, PhotoForm form = PhotoForm::kFull);

/// One album task: the album as selected (id and name in the local code
/// page), what the listing that showed it gave (facts.listed false: none
/// did), and its folder.
struct AlbumTask {
  std::string id;
  std::string name;
  AlbumFacts facts;
  std::string folder;
};

/// The handlers a TaskQueue routes to. The download engine installs the
/// real ones; tests install their own. worker: the state of the worker the
/// task runs on, the same object for every task that worker runs until it
/// waits (workerIdle), never another worker's.
class TaskHandlers {
 public:
  virtual ~TaskHandlers() = default;
  virtual void expandAlbum(WorkerSlot& worker, const AlbumTask& album) = 0;
  /// key: the photo's key in its list (today's service's lloc); empty when
  /// the list names none.
  virtual void fetchPhoto(WorkerSlot& worker, const std::string& title,
                          const std::string& address, const std::string& key,
                          const std::string& albumFolder, PhotoForm form) = 0;
  /// A worker found no task waiting and is about to wait for one.
  virtual void workerIdle(WorkerSlot& worker) { (void)worker; }
};

/// One engine's task queue, the lock that guards it and the worker pool its
/// tasks run on. Every method but startWorkers/stopWorkers may be called
/// from any thread.
class TaskQueue {
 public:
  /// pending: the run's count of tasks not yet finished (pendingTasks),
  /// raised for each task queued; it must outlive the queue.
  explicit TaskQueue(std::atomic<int>& pending);
  /// Stops the workers, waiting for none; drops the tasks left.
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  void setHandlers(TaskHandlers* handlers);
  WorkerPool& pool() { return pool_; }
  /// The lock that guards every access to the queue.
  SectionLock& lock() { return lock_; }

  /// Starts up to threadCount workers, each taking tasks through dispatch()
  /// with a WorkerSlot of its own (one per slot of the pool, kept while the
  /// pool runs and by a worker abandoned in a task): one at once, the
  /// others as tasks are queued (a run of one album task makes one). A
  /// worker with no task left calls the handlers' workerIdle.
  bool startWorkers(int threadCount);
  /// Raises the pending count, appends record (taking the caller's
  /// reference) under lock(), posts one wake-up to pool().
  void add(json_object* record);
  /// As add(NewAlbumTask(album.id, album.folder)), carrying the album's
  /// name and facts too.
  void addAlbum(AlbumTask album);
  /// As add(NewPhotoTask(title, address, *albumFolder, form)), in a compact
  /// record that shares albumFolder with the album's other photos and also
  /// carries the photo's key (an empty key takes no storage of its own).
  void addPhoto(std::string title, std::string address, std::string key,
                std::shared_ptr<const std::string> albumFolder,
                PhotoForm form = PhotoForm::kFull);
  /// Takes the oldest record and runs its handler on this thread, with
  /// worker as the thread's state.
  void dispatch(WorkerSlot& worker);
  /// Records waiting.
  int size();

 private:
  /// One queued task: a json-c record (holding the queue's reference), an
  /// album task, or, when both are null, a photo task.
  struct Entry {
    json_object* record = nullptr;
    std::unique_ptr<const AlbumTask> album;
    std::string title;
    std::string address;
    std::unique_ptr<const std::string> key;  // null when the list names no key
    std::shared_ptr<const std::string> folder;
    PhotoForm form = PhotoForm::kFull;
  };
  bool takeOldest(Entry* entry);
  void append(Entry entry);

  std::atomic<int>& pending_;
  std::atomic<TaskHandlers*> handlers_{nullptr};
  SectionLock lock_;
  std::deque<Entry> queue_;  // guarded by lock_
  WorkerPool pool_;
};

}  // namespace qz
