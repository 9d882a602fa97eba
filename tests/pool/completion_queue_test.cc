// CompletionQueue: FIFO packets, one waiter per packet, timed and closed waits.
#include "pool/completion_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace qz {
namespace {

// Drives a CompletionQueue through post, wait and close, first on one thread and then with several
// waiters. The return value of wait tells whether a packet was delivered, so it is checked before
// any field is read. The 0xFFFFFFFF byte count is an ordinary value to the queue in these tests;
// the waiter loop of the last test is what takes it as the signal to end.
TEST(CompletionQueueTest, PacketsComeOutInOrderWithTheirFields) {
  CompletionQueue queue;
  int block = 0;
  ASSERT_TRUE(queue.post({1, 7, &block}));
  ASSERT_TRUE(queue.post({0xFFFFFFFF, 0, nullptr}));
  CompletionPacket packet;
  ASSERT_TRUE(queue.wait(&packet, 0));
  EXPECT_EQ(packet.bytes, 1u);
  EXPECT_EQ(packet.key, 7u);
  EXPECT_EQ(packet.block, &block);
  ASSERT_TRUE(queue.wait(&packet));
  EXPECT_EQ(packet.bytes, 0xFFFFFFFFu);
}

TEST(CompletionQueueTest, TimedWaitOnEmptyQueueFails) {
  CompletionQueue queue;
  CompletionPacket packet;
  EXPECT_FALSE(queue.wait(&packet, 0));
  EXPECT_FALSE(queue.wait(&packet, 5));
}

TEST(CompletionQueueTest, CloseFailsWaitersAndLaterWaitsAndPosts) {
  CompletionQueue queue;
  std::atomic<int> failed{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      CompletionPacket packet;
      if (!queue.wait(&packet)) ++failed;
    });
  }
  // Some waiters may already be blocked and others not yet in wait; both must fail, so the count
  // is 4 either way.
  queue.close();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(failed.load(), 4);
  EXPECT_FALSE(queue.post({1, 1, nullptr}));
  CompletionPacket packet;
  EXPECT_FALSE(queue.wait(&packet, 0));
}

TEST(CompletionQueueTest, EveryPacketReachesExactlyOneWaiter) {
  CompletionQueue queue;
  constexpr int kWaiters = 8;
  constexpr int kPackets = 20000;
  // Each waiter appends only to its own vector, read after the joins, so no lock is needed.
  std::vector<std::vector<uintptr_t>> seen(kWaiters);
  std::vector<std::thread> waiters;
  for (int w = 0; w < kWaiters; ++w) {
    waiters.emplace_back([&, w] {
      CompletionPacket packet;
      while (queue.wait(&packet) && packet.bytes != 0xFFFFFFFF) seen[w].push_back(packet.key);
    });
  }
  for (int i = 1; i <= kPackets; ++i) queue.post({1, static_cast<uintptr_t>(i), nullptr});
  // One end packet per waiter, since each takes one and leaves; with fewer, a join would hang.
  for (int w = 0; w < kWaiters; ++w) queue.post({0xFFFFFFFF, 0, nullptr});
  for (auto& waiter : waiters) waiter.join();
  std::multiset<uintptr_t> all;
  for (const auto& keys : seen) all.insert(keys.begin(), keys.end());
  ASSERT_EQ(all.size(), static_cast<size_t>(kPackets));
  // Catches a duplicate that hides a loss: key 5 twice and key 6 never gives 20000 keys but 19999
  // distinct ones.
  EXPECT_EQ(std::set<uintptr_t>(all.begin(), all.end()).size(), static_cast<size_t>(kPackets));
}

}  // namespace
}  // namespace qz
