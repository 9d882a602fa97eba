// ArchiveDb over the SQLite C library.
#include "archive/archive_db.h"

#include <sqlite3.h>

#include "archive/database_file.h"
#include "archive/kill_point.h"

namespace qz {
namespace {

constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS photos("
    " album_id TEXT NOT NULL,"
    " photo_key TEXT NOT NULL,"
    " folder TEXT NOT NULL,"
    " file_name TEXT NOT NULL,"
    " size INTEGER NOT NULL,"
    " saved_at INTEGER NOT NULL,"
    " reduced INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(album_id, photo_key))";

// Archives made before the column existed hold the largest forms only.
constexpr char kAddReduced[] = "ALTER TABLE photos ADD COLUMN reduced INTEGER NOT NULL DEFAULT 0";

constexpr char kInsert[] =
    "INSERT OR REPLACE INTO photos(album_id, photo_key, folder, file_name, size, saved_at,"
    " reduced) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";

constexpr char kSelect[] =
    "SELECT album_id, photo_key, folder, file_name, size, saved_at, reduced FROM photos";
// An archive made before the reduced column, read without migrating it.
constexpr char kSelectOld[] =
    "SELECT album_id, photo_key, folder, file_name, size, saved_at, 0 FROM photos";

/// Frees a prepared statement however its scope ends.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

std::string Column(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), bytes);
}

/// path as an SQLite URI ("file:" with the characters URIs give a meaning
/// to escaped), so that parameters can follow it.
std::string FileUri(const std::string& path, const char* parameters) {
  std::string uri = "file:";
  // An absolute path goes after an empty authority; a drive letter too.
  if (!path.empty() && path[0] == '/') {
    uri += "//";
  } else if (path.size() > 1 && path[1] == ':') {
    uri += "///";
  }
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + parameters;
}

void Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

ArchiveDb::~ArchiveDb() { close(); }

std::string ArchiveDb::lastError() const {
  return db_ == nullptr ? std::string("no database") : std::string(sqlite3_errmsg(db_));
}

bool ArchiveDb::exec(const char* sql, std::string* err) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *err = lastError();
  return false;
}

bool ArchiveDb::open(const std::string& path, int busyTimeoutMs, std::string* err) {
  close();
  hasTable_ = true;
  hasReduced_ = true;
  // No link is followed, for the database nor in the folders above it; its
  // journal, log and shared memory are opened without following one too.
  int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  const DatabaseFile file = DatabaseFileOf(path);
  if (sqlite3_open_v2(file.path.c_str(), &db_, flags, file.vfs) != SQLITE_OK) {
    *err = lastError();
    close();
    return false;
  }
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  // A commit survives the end of the program at once; a power loss may take
  // the last ones, which the next run finds again by the files' contents.
  // Set before the switch to WAL, which then makes no sync of its own.
  if (!exec("PRAGMA synchronous=NORMAL", err)) {
    close();
    return false;
  }
  // journal_mode answers the mode in force: anything but "wal" means the
  // folder could not hold the log beside the database.
  Statement mode;
  bool ok =
      sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode.stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(mode.stmt) == SQLITE_ROW;
  if (!ok) {
    *err = lastError();
  } else if (Column(mode.stmt, 0) != "wal") {
    *err = "cannot use a write-ahead log beside the archive";
    ok = false;
  }
  // Done with: a statement left open would keep the migration from committing.
  sqlite3_finalize(mode.stmt);
  mode.stmt = nullptr;
  ok = ok && exec(kSchema, err) && migrate(err);
  if (!ok) close();
  return ok;
}

bool ArchiveDb::openReadOnly(const std::string& path, int busyTimeoutMs, std::string* err) {
  close();
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  // A database in WAL mode is read beside its shared-memory file, which a
  // medium nothing can be written to cannot hold unless an earlier run left
  // it there: such a medium's archive is read as immutable, which needs
  // neither that file nor a lock.
  const DatabaseFile file = DatabaseFileOf(path);
  bool ok = false;
  for (const char* parameters : {"mode=ro", "mode=ro&immutable=1"}) {
    close();
    ok = sqlite3_open_v2(FileUri(file.path, parameters).c_str(), &db_, flags, file.vfs) ==
         SQLITE_OK;
    if (ok) {
      sqlite3_busy_timeout(db_, busyTimeoutMs);
      ok = hasReducedColumn(&hasReduced_, err);
    } else {
      *err = lastError();
    }
    if (ok || sqlite3_errcode(db_) != SQLITE_CANTOPEN) break;
  }
  if (!ok) {
    close();
    return false;
  }
  // table_info names no column of a table that is not there.
  Statement table;
  ok = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='photos'",
                          -1, &table.stmt, nullptr) == SQLITE_OK;
  const int rc = ok ? sqlite3_step(table.stmt) : SQLITE_ERROR;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    *err = lastError();
    close();
    return false;
  }
  hasTable_ = rc == SQLITE_ROW;
  return true;
}

bool ArchiveDb::hasReducedColumn(bool* has, std::string* err) {
  Statement columns;
  if (sqlite3_prepare_v2(db_, "PRAGMA table_info(photos)", -1, &columns.stmt, nullptr) !=
      SQLITE_OK) {
    *err = lastError();
    return false;
  }
  *has = false;
  int rc;
  while ((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
    if (Column(columns.stmt, 1) == "reduced") *has = true;
  }
  if (rc == SQLITE_DONE) return true;
  *err = lastError();
  return false;
}

bool ArchiveDb::migrate(std::string* err) {
  bool has = false;
  if (!hasReducedColumn(&has, err)) return false;
  if (has) return true;  // no write lock taken when there is nothing to add
  // Looked at again and changed in one write transaction: two programs
  // opening an old archive at once add the column once.
  if (!exec("BEGIN IMMEDIATE", err)) return false;
  bool ok = hasReducedColumn(&has, err);
  ok = ok && (has || exec(kAddReduced, err)) && exec("COMMIT", err);
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

bool ArchiveDb::readAll(std::vector<ArchiveRow>* rows, std::string* err) {
  return readEach([rows](ArchiveRow&& row) { rows->push_back(std::move(row)); }, err);
}

bool ArchiveDb::readEach(const std::function<void(ArchiveRow&& row)>& each, std::string* err) {
  if (db_ != nullptr && !hasTable_) return true;
  Statement select;
  if (sqlite3_prepare_v2(db_, hasReduced_ ? kSelect : kSelectOld, -1, &select.stmt, nullptr) != SQLITE_OK) {
    *err = lastError();
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    ArchiveRow row;
    row.albumId = Column(select.stmt, 0);
    row.photoKey = Column(select.stmt, 1);
    row.folder = Column(select.stmt, 2);
    row.fileName = Column(select.stmt, 3);
    row.size = sqlite3_column_int64(select.stmt, 4);
    row.savedAt = sqlite3_column_int64(select.stmt, 5);
    row.reduced = sqlite3_column_int(select.stmt, 6) != 0;
    each(std::move(row));
  }
  if (rc == SQLITE_DONE) return true;
  *err = lastError();
  return false;
}

bool ArchiveDb::write(const std::vector<ArchiveRow>& rows, std::string* err) {
  if (db_ == nullptr) {
    *err = lastError();
    return false;
  }
  if (!exec("BEGIN IMMEDIATE", err)) return false;
  Statement insert;
  bool ok = sqlite3_prepare_v2(db_, kInsert, -1, &insert.stmt, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    const ArchiveRow& row = rows[i];
    Bind(insert.stmt, 1, row.albumId);
    Bind(insert.stmt, 2, row.photoKey);
    Bind(insert.stmt, 3, row.folder);
    Bind(insert.stmt, 4, row.fileName);
    sqlite3_bind_int64(insert.stmt, 5, row.size);
    sqlite3_bind_int64(insert.stmt, 6, row.savedAt);
    sqlite3_bind_int(insert.stmt, 7, row.reduced ? 1 : 0);
    ok = sqlite3_step(insert.stmt) == SQLITE_DONE;
    sqlite3_reset(insert.stmt);
    if (i == 0 && kill_ != nullptr) kill_->pass("archive-batch");
  }
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) return true;
  *err = lastError();
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void ArchiveDb::close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace qz
