// Task records, and a TaskQueue with its own pool: add, addPhoto, dispatch.
#include "download/task_queue.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "download/download_run.h"
#include "download/worker_slot.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"

namespace qz {
namespace {

/// Records every call; like the real handlers it lowers pendingTasks.
class RecordingHandlers final : public TaskHandlers {
 public:
  explicit RecordingHandlers(DownloadRun& run) : run_(run) {}
  void expandAlbum(WorkerSlot&, const AlbumTask& album) override {
    const AlbumFacts& facts = album.facts;
    note("album|" + album.id + "|" + album.folder +
         (facts.listed ? "|" + album.name + "|" + facts.listBase + "|" + facts.total + "|" +
                             facts.priv + "|" + (facts.allowAccess ? "open" : "shut") + "|" +
                             facts.question
                       : ""));
  }
  void fetchPhoto(WorkerSlot&, const std::string& title, const std::string& address,
                  const std::string& key, const std::string& albumFolder,
                  PhotoForm form) override {
    static const char* const kForms[] = {"", "|smaller", "|enlarges"};
    note("photo|" + title + "|" + address + (key.empty() ? "" : "|" + key) + "|" + albumFolder +
         kForms[static_cast<int>(form)]);
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  /// Waits (bounded) until pendingTasks is back at 0.
  bool waitDone() {
    std::unique_lock<std::mutex> lock(mutex_);
    return done_.wait_for(lock, std::chrono::seconds(30),
                          [this] { return run_.pendingTasks.load() == 0; });
  }

 private:
  void note(std::string call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
    --run_.pendingTasks;
    done_.notify_all();
  }
  DownloadRun& run_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::string> calls_;
};

class TaskQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { queue.setHandlers(&handlers); }
  void TearDown() override {
    queue.pool().stop();
    while (queue.size() > 0) queue.dispatch(worker);
    queue.setHandlers(nullptr);
  }
  WorkerSlot worker;  // the test thread's
  DownloadRun run;
  RecordingHandlers handlers{run};
  TaskQueue queue{run.pendingTasks};
};

/// Members of a record as (key, value) pairs in their stored order.
std::vector<std::pair<std::string, std::string>> Members(json_object* record) {
  std::vector<std::pair<std::string, std::string>> members;
  json_object_object_foreach(record, key, value) {
    EXPECT_TRUE(json_object_is_type(value, json_type_string));
    members.emplace_back(
        key, std::string(json_object_get_string(value), json_object_get_string_len(value)));
  }
  return members;
}

TEST_F(TaskQueueTest, RecordsHoldTheirMembersInOrder) {
  // The GBK bytes of the keys and commands, from Python's codecs.
  EXPECT_EQ(TaskCommandKey(), "\xc8\xce\xce\xf1\xc3\xfc\xc1\xee");
  EXPECT_EQ(AlbumIdKey(), "\xcf\xe0\xb2\xe1\x49\x44");
  EXPECT_EQ(PhotoTitleKey(), "\xcf\xe0\xc6\xac\xc3\xfb\xb3\xc6");
  EXPECT_EQ(PhotoAddressKey(), "\xcf\xe0\xc6\xac\xb5\xd8\xd6\xb7");
  EXPECT_EQ(SaveFolderKey(), "\xb1\xa3\xb4\xe6\xc4\xbf\xc2\xbc");
  EXPECT_EQ(PhotoFormKey(), "\xcf\xe0\xc6\xac\xd0\xce\xca\xbd");
  EXPECT_EQ(AddAlbumCommand(), "\xbc\xd3\xc8\xeb\xcf\xe0\xb2\xe1");
  EXPECT_EQ(FetchPhotoCommand(), "\xcf\xc2\xd4\xd8\xcf\xe0\xc6\xac");

  json_object* album = NewAlbumTask("", "/tmp/q/a");
  using Members_ = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Members(album), (Members_{{TaskCommandKey(), AddAlbumCommand()},
                                      {AlbumIdKey(), ""},  // empty id kept as ""
                                      {SaveFolderKey(), "/tmp/q/a"}}));
  json_object_put(album);

  const std::string gbkTitle = "\xb1\x5c\xcc\xe2";  // a second byte 0x5C, kept as is
  json_object* photo = NewPhotoTask(gbkTitle, "http://h/p.jpg", "/tmp/q/a");
  EXPECT_EQ(Members(photo), (Members_{{TaskCommandKey(), FetchPhotoCommand()},
                                      {PhotoTitleKey(), gbkTitle},
                                      {PhotoAddressKey(), "http://h/p.jpg"},
                                      {SaveFolderKey(), "/tmp/q/a"}}));
  json_object_put(photo);

  // A smaller form is said after the folder.
  json_object* smaller = NewPhotoTask("t", "http://h/s.jpg", "/tmp/q/a", PhotoForm::kReduced);
  EXPECT_EQ(Members(smaller), (Members_{{TaskCommandKey(), FetchPhotoCommand()},
                                        {PhotoTitleKey(), "t"},
                                        {PhotoAddressKey(), "http://h/s.jpg"},
                                        {SaveFolderKey(), "/tmp/q/a"},
                                        {PhotoFormKey(), "1"}}));
  json_object_put(smaller);
}

TEST_F(TaskQueueTest, OneWorkerRunsTasksInQueuedOrder) {
  ASSERT_TRUE(queue.startWorkers(1));
  queue.add(NewAlbumTask("A", "fa"));
  queue.add(NewPhotoTask("B", "http://b", "fb"));
  queue.add(NewAlbumTask("C", "fc"));
  // Compact photo records keep their place among the json-c ones.
  auto folder = std::make_shared<const std::string>("fd");
  queue.addPhoto("D", "http://d", std::string(), folder);
  queue.addPhoto("E", "http://e", "key-e", folder);
  queue.add(NewAlbumTask("F", "ff"));
  // The form of the picture goes with both kinds of record.
  queue.addPhoto("G", "http://g", "key-g", folder, PhotoForm::kReduced);
  queue.add(NewPhotoTask("H", "http://h", "fh", PhotoForm::kReduced));
  queue.addPhoto("I", "http://i", "key-i", folder, PhotoForm::kEnlarges);
  queue.add(NewPhotoTask("J", "http://j", "fj", PhotoForm::kEnlarges));
  // An album task as a run queues it carries its listing's facts; without
  // a listing it goes as a record's does.
  AlbumTask listed{"K", "k", {}, "fk"};
  listed.facts = {"http://base/", "12", "5", false, "q?", true, {}, {}, {}, -1, -1};
  queue.addAlbum(listed);
  queue.addAlbum({"L", "l", {}, "fl"});
  ASSERT_TRUE(handlers.waitDone());
  EXPECT_EQ(handlers.calls(),
            (std::vector<std::string>{
                "album|A|fa", "photo|B|http://b|fb", "album|C|fc", "photo|D|http://d|fd",
                "photo|E|http://e|key-e|fd", "album|F|ff", "photo|G|http://g|key-g|fd|smaller",
                "photo|H|http://h|fh|smaller", "photo|I|http://i|key-i|fd|enlarges",
                "photo|J|http://j|fj|enlarges", "album|K|fk|k|http://base/|12|5|shut|q?",
                "album|L|fl"}));
  EXPECT_EQ(queue.size(), 0);
}

TEST_F(TaskQueueTest, QueueTaskCountsBeforeItIsTaken) {
  // The pool is not running: the record waits in the queue, already counted.
  queue.add(NewAlbumTask("1", "f"));
  EXPECT_EQ(run.pendingTasks.load(), 1);
  EXPECT_EQ(queue.size(), 1);
  queue.dispatch(worker);
  EXPECT_EQ(queue.size(), 0);
  EXPECT_EQ(handlers.calls(), std::vector<std::string>{"album|1|f"});
  EXPECT_EQ(run.pendingTasks.load(), 0);
}

TEST_F(TaskQueueTest, WakeUpOnEmptyQueueDoesNothing) {
  run.pendingTasks = 3;
  queue.dispatch(worker);
  ASSERT_TRUE(queue.startWorkers(2));
  ASSERT_TRUE(queue.pool().post(0));
  queue.pool().stop();  // the wake-up has run or been dropped; either way nothing
  EXPECT_EQ(run.pendingTasks.load(), 3);
  EXPECT_TRUE(handlers.calls().empty());
}

TEST_F(TaskQueueTest, RecordsMatchingNoCommandAreDiscarded) {
  auto withCommand = [](const std::string& command) {
    json_object* record = NewAlbumTask("9", "f");
    json_object_object_add(record, TaskCommandKey().c_str(),
                           json_object_new_string_len(command.data(), command.size()));
    return record;
  };
  json_object* noCommand = json_object_new_object();
  json_object* numberCommand = json_object_new_object();
  json_object_object_add(numberCommand, TaskCommandKey().c_str(), json_object_new_int(1));
  json_object* records[] = {
      withCommand(AddAlbumCommand() + " "),  // trailing blank
      withCommand(" " + FetchPhotoCommand()),
      withCommand(LocalText("加入相")),
      withCommand(""),
      noCommand,
      numberCommand,
  };
  for (json_object* record : records) queue.add(record);
  for (size_t i = 0; i < std::size(records); ++i) queue.dispatch(worker);
  EXPECT_EQ(queue.size(), 0);
  EXPECT_TRUE(handlers.calls().empty());
  // Without handlers installed a valid record is taken and discarded too.
  queue.setHandlers(nullptr);
  queue.add(NewAlbumTask("1", "f"));
  queue.dispatch(worker);
  EXPECT_EQ(queue.size(), 0);
  EXPECT_TRUE(handlers.calls().empty());
}

TEST_F(TaskQueueTest, ManyWorkersHandleEveryRecordOnce) {
  constexpr int kAlbums = 20;
  constexpr int kPhotosEach = 250;
  // Album handlers queue photo tasks from the workers, as the expansion does.
  class Expanding final : public TaskHandlers {
   public:
    Expanding(RecordingHandlers* sink, TaskQueue* queue) : sink_(sink), queue_(queue) {}
    void expandAlbum(WorkerSlot& worker, const AlbumTask& album) override {
      for (int i = 0; i < kPhotosEach; ++i) {
        queue_->add(NewPhotoTask(album.id + "-" + std::to_string(i), "http://x", album.folder));
      }
      sink_->expandAlbum(worker, album);
    }
    void fetchPhoto(WorkerSlot& worker, const std::string& title, const std::string& address,
                    const std::string& key, const std::string& albumFolder,
                    PhotoForm form) override {
      sink_->fetchPhoto(worker, title, address, key, albumFolder, form);
    }

   private:
    RecordingHandlers* sink_;
    TaskQueue* queue_;
  } expanding(&handlers, &queue);
  queue.setHandlers(&expanding);
  ASSERT_TRUE(queue.startWorkers(20));
  for (int a = 0; a < kAlbums; ++a) queue.add(NewAlbumTask(std::to_string(a), "f"));
  ASSERT_TRUE(handlers.waitDone());
  queue.pool().stop();  // every worker out of the handlers before they go
  queue.setHandlers(nullptr);
  std::vector<std::string> calls = handlers.calls();
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls.size(), static_cast<size_t>(kAlbums * (kPhotosEach + 1)));
  EXPECT_EQ(std::adjacent_find(calls.begin(), calls.end()), calls.end());  // none twice
  EXPECT_EQ(run.pendingTasks.load(), 0);
  EXPECT_EQ(queue.size(), 0);
}

// Every task and idle call gets its worker's slot: no two tasks running at
// once share one, and a worker's idle call gets the slot of the tasks it
// just ran.
TEST_F(TaskQueueTest, EachWorkerHasASlotOfItsOwn) {
  class SlotChecking final : public TaskHandlers {
   public:
    explicit SlotChecking(DownloadRun& run) : run_(run) {}
    void expandAlbum(WorkerSlot& worker, const AlbumTask&) override { task(worker); }
    void fetchPhoto(WorkerSlot& worker, const std::string&, const std::string&,
                    const std::string&, const std::string&, PhotoForm) override {
      task(worker);
    }
    void workerIdle(WorkerSlot& worker) override {
      std::lock_guard<std::mutex> lock(mutex_);
      ++idleCalls;
      if (last_[std::this_thread::get_id()] != &worker) ++wrongIdle;
    }
    std::mutex mutex_;
    int shared = 0, wrongIdle = 0, idleCalls = 0;
    std::set<const WorkerSlot*> slots;

   private:
    void task(WorkerSlot& worker) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!busy_.insert(&worker).second) ++shared;
        slots.insert(&worker);
        last_[std::this_thread::get_id()] = &worker;
      }
      std::this_thread::yield();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_.erase(&worker);
      }
      --run_.pendingTasks;
    }
    DownloadRun& run_;
    std::set<const WorkerSlot*> busy_;
    std::map<std::thread::id, const WorkerSlot*> last_;
  } checking(run);
  queue.setHandlers(&checking);
  ASSERT_TRUE(queue.startWorkers(4));
  auto folder = std::make_shared<const std::string>("f");
  for (int i = 0; i < 2000; ++i) queue.addPhoto(std::to_string(i), "http://x", "", folder);
  for (int tries = 0; run.pendingTasks.load() > 0 && tries < 30000; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  queue.pool().stop();  // every worker out of the handlers before they go
  queue.setHandlers(nullptr);
  EXPECT_EQ(run.pendingTasks.load(), 0);
  EXPECT_EQ(checking.shared, 0);
  EXPECT_EQ(checking.wrongIdle, 0);
  EXPECT_GT(checking.idleCalls, 0);
  EXPECT_LE(checking.slots.size(), 4u);
  EXPECT_FALSE(checking.slots.count(&worker));  // the test thread's is its own
}

}  // namespace
}  // namespace qz
