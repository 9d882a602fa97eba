// FolderLock: one download at a time into an account folder, across
// programs (two command lines, or the window and a command line).
//
// The lock is taken on a small file in the folder (flock(2) on Linux,
// LockFileEx on Windows); the system drops it when the holder ends, however
// it ends. One implementation per system.
#pragma once

#include <string>

namespace qz {

/// File name of the lock in an account folder.
const char* LockFileName();

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();  ///< unlock()
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Takes the lock of folder (local code page) without waiting. True when
  /// this object holds it, when the lock file cannot be made at all (a
  /// folder nobody can write into needs no turn), or when it is a symbolic
  /// link (not followed: refused() says so); false while another holds it.
  bool tryLock(const std::string& folder);
  /// Why the lock file was not used (plain English): it is a symbolic link.
  /// Empty otherwise.
  const std::string& refused() const { return refused_; }
  void unlock();
  /// True while this object holds the lock (not when tryLock found no lock
  /// file could be made).
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;  // a C runtime descriptor on both systems
  std::string refused_;
};

}  // namespace qz
