// ArchiveDb: the download archive of one account folder, a SQLite database
// with one row per saved photo.
//
// A row names the photo (its album and its key: the address in the classic
// interface, the photo key in today's), the file it was saved as (album
// folder name, file name, size, time) and whether that file holds a smaller
// form of the picture than its largest. An archive made before that column
// existed gets it when opened; its rows are of the largest form. The database runs in WAL mode with a
// busy timeout, so that two programs may use it at once. Every text is bound
// as a parameter, never spliced into SQL.
//
// Threading: one ArchiveDb is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/kill_point.h"

struct sqlite3;

namespace qz {

/// One saved photo. Texts are UTF-8.
struct ArchiveRow {
  std::string albumId;
  std::string photoKey;
  std::string folder;    ///< album folder name under the account folder
  std::string fileName;  ///< name within the album folder
  int64_t size = 0;
  int64_t savedAt = 0;  ///< seconds since the epoch
  bool reduced = false;  ///< the file holds a smaller form than the largest
};

class ArchiveDb {
 public:
  ArchiveDb() = default;
  ~ArchiveDb();
  ArchiveDb(const ArchiveDb&) = delete;
  ArchiveDb& operator=(const ArchiveDb&) = delete;

  /// Opens or creates the archive at path (UTF-8) and its table, adding the
  /// columns an older archive lacks. False, with
  /// the reason, when the file is no database, cannot be created, stays
  /// locked longer than busyTimeoutMs, or a symbolic link is on the path
  /// (path is to be given with its folders resolved); the object is then
  /// closed.
  bool open(const std::string& path, int busyTimeoutMs, std::string* err);
  /// Opens the archive at path (UTF-8) for reading only: nothing is created
  /// or changed, and an archive older than a column reads as it would once
  /// migrated. On a medium nothing can be written to, where the log beside
  /// the database cannot be made, it is read as it stands. False, with the
  /// reason, when there is no such file or it is no database.
  bool openReadOnly(const std::string& path, int busyTimeoutMs, std::string* err);
  bool isOpen() const { return db_ != nullptr; }
  /// The tests' kill points inside a batch (null: none); set before open.
  void setKillSwitch(KillSwitch* killSwitch) { kill_ = killSwitch; }
  /// Every row (none when a read-only archive has no table yet). False, with the reason, when the table cannot be read.
  bool readAll(std::vector<ArchiveRow>* rows, std::string* err);
  /// Every row, handed to each as it is read (rows read before a failure
  /// included). False, with the reason, when the table cannot be read.
  bool readEach(const std::function<void(ArchiveRow&& row)>& each, std::string* err);
  /// Inserts rows in one transaction, replacing rows of the same photo.
  /// False, with the reason, when nothing was written (the transaction is
  /// rolled back as a whole).
  bool write(const std::vector<ArchiveRow>& rows, std::string* err);
  void close();

 private:
  bool exec(const char* sql, std::string* err);
  /// Adds the reduced column to a table made before it existed.
  bool migrate(std::string* err);
  bool hasReducedColumn(bool* has, std::string* err);
  std::string lastError() const;
  KillSwitch* kill_ = nullptr;
  bool hasTable_ = true;    // false: an empty file opened read-only
  bool hasReduced_ = true;  // false: an old archive opened read-only

  sqlite3* db_ = nullptr;
};

}  // namespace qz
