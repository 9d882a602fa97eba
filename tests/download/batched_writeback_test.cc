// Batched writeback: a batch is asked for once enough photos or bytes were
// saved, photos saved while a batch is written lead to the next one, and
// nothing is asked for after stop.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download/batched_writeback.h"

namespace qz {
namespace {

// The flushes asked for, in order; a flush waits while `hold` is set.
struct FlushLog {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> folders;
  bool hold = false;
};
FlushLog g_log;

void RecordFlush(const std::string& folder) {
  std::unique_lock<std::mutex> lock(g_log.mutex);
  g_log.folders.push_back(folder);
  g_log.changed.notify_all();
  g_log.changed.wait(lock, [] { return !g_log.hold; });
}

// Waits until n flushes were asked for; false if they never come.
bool WaitForFlushes(std::size_t n) {
  std::unique_lock<std::mutex> lock(g_log.mutex);
  return g_log.changed.wait_for(lock, std::chrono::seconds(20),
                                [n] { return g_log.folders.size() >= n; });
}

void Hold(bool on) {
  std::lock_guard<std::mutex> lock(g_log.mutex);
  g_log.hold = on;
  g_log.changed.notify_all();
}

std::size_t Flushes() {
  std::lock_guard<std::mutex> lock(g_log.mutex);
  return g_log.folders.size();
}

class BatchedWritebackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard<std::mutex> lock(g_log.mutex);
    g_log.folders.clear();
    g_log.hold = false;
  }
  BatchedWriteback writeback_{RecordFlush};
};

constexpr int kPhotos = BatchedWriteback::kBatchPhotos;
constexpr std::uint64_t kBytes = BatchedWriteback::kBatchBytes;

TEST_F(BatchedWritebackTest, OneBatchOnceEnoughPhotosOrBytesAreSaved) {
  struct Case {
    const char* what;
    int photos;  // saved before the one that makes the batch due
    std::uint64_t bytesEach;
    std::uint64_t lastBytes;
  } cases[] = {
      {"small photos, by count", kPhotos - 1, 1, 1},
      {"large photos, by bytes", 3, kBytes / 4, kBytes / 4},
      {"one photo of a batch's bytes", 0, 0, kBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    writeback_.start("/photos/10001");
    for (int i = 0; i < c.photos; ++i) writeback_.saved(c.bytesEach);
    EXPECT_EQ(Flushes(), 0u);
    writeback_.saved(c.lastBytes);
    ASSERT_TRUE(WaitForFlushes(1));
    writeback_.stop();
    EXPECT_EQ(g_log.folders, std::vector<std::string>{"/photos/10001"});
    EXPECT_EQ(writeback_.batches(), 1);
  }
}

TEST_F(BatchedWritebackTest, PhotosSavedDuringABatchLeadToTheNext) {
  writeback_.start("/photos");
  Hold(true);
  for (int i = 0; i < kPhotos; ++i) writeback_.saved(1);
  ASSERT_TRUE(WaitForFlushes(1));
  // The first batch is being written; these come in meanwhile.
  for (int i = 0; i < kPhotos; ++i) writeback_.saved(1);
  Hold(false);
  ASSERT_TRUE(WaitForFlushes(2));
  writeback_.stop();
  EXPECT_EQ(Flushes(), 2u);
}

TEST_F(BatchedWritebackTest, StopWaitsForTheBatchUnderWayAndEndsTheBatches) {
  writeback_.saved(kBytes);  // before start: nobody to hand it to
  writeback_.start("/photos");
  Hold(true);
  writeback_.saved(kBytes);
  ASSERT_TRUE(WaitForFlushes(1));
  bool stopped = false;
  std::mutex m;
  std::thread stopper([&] {
    writeback_.stop();
    std::lock_guard<std::mutex> lock(m);
    stopped = true;
  });
  // stop() cannot return before the flush it waits for is let go.
  {
    std::lock_guard<std::mutex> lock(m);
    EXPECT_FALSE(stopped);
  }
  Hold(false);
  stopper.join();
  EXPECT_TRUE(stopped);
  writeback_.saved(kBytes);
  writeback_.saved(kBytes);
  EXPECT_EQ(Flushes(), 1u);
  EXPECT_EQ(writeback_.batches(), 1);
}

}  // namespace
}  // namespace qz
