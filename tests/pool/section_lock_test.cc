// SectionLock: re-entrant for its holder, exclusive against other threads.
#include "pool/section_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace qz {
namespace {

TEST(SectionLockTest, HolderMayEnterAgainOthersWait) {
  SectionLock lock;
  lock.enter();
  lock.enter();  // re-entrant: must not block
  std::atomic<bool> otherIn{false};
  std::thread other([&] {
    lock.enter();
    otherIn = true;
    lock.leave();
  });
  lock.leave();
  EXPECT_FALSE(otherIn.load());  // still held once
  lock.leave();
  other.join();
  EXPECT_TRUE(otherIn.load());
}

TEST(SectionLockTest, SerialisesIncrements) {
  SectionLock lock;
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      lock.enter();
      ++counter;
      lock.leave();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 20000);
}

}  // namespace
}  // namespace qz
