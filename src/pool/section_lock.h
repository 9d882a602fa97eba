// SectionLock: one re-entrant mutual-exclusion lock, entered and left by name.
//
// The download engine guards its task queue with one (TaskQueueLock). A
// thread that holds the lock may enter it again; it must leave it as often.
#pragma once

#include <mutex>

namespace qz {

class SectionLock {
 public:
  SectionLock() = default;
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

  /// Blocks until the lock is free or already held by this thread.
  void enter() { mutex_.lock(); }
  /// Gives up one hold of the lock; the caller must hold it.
  void leave() { mutex_.unlock(); }

  /// BasicLockable aliases, so that std::lock_guard can hold a SectionLock.
  void lock() { enter(); }
  void unlock() { leave(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace qz
