// ArchiveWriter: the one writer of an archive during a run.
//
// Workers hand it rows; a thread of its own writes what has gathered as one
// transaction every batch interval (and at the end), so that no worker ever
// waits for the database. When a write fails (disk full, a lock held past
// the busy timeout, a damaged file) the writer keeps the first reason and
// drops every later row: the photos are on disk, and the next run finds
// the unrecorded ones again.
//
// Threading: add() from any thread; finish() from one thread, once.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_db.h"

namespace qz {

class ArchiveWriter {
 public:
  /// Starts the thread writing into db, which must stay open until finish().
  ArchiveWriter(ArchiveDb* db, int batchMs);
  ~ArchiveWriter();  ///< finish()
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  /// Queues a row. Never touches the database.
  void add(ArchiveRow row);
  /// Writes what is queued and stops the thread. False when some row could
  /// not be written; *err (may be null) then holds the first reason.
  bool finish(std::string* err);
  /// Transactions written so far.
  int batchesWritten();

 private:
  void run();

  ArchiveDb* db_;
  int batchMs_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<ArchiveRow> queued_;  // guarded by mutex_
  bool stopping_ = false;           // guarded by mutex_
  std::string error_;               // guarded by mutex_; first failure
  bool failed_ = false;             // guarded by mutex_
  int batches_ = 0;                 // guarded by mutex_
  std::thread thread_;
};

}  // namespace qz
