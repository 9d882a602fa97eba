// The download archive: rows kept across opens, WAL, one writer in batches,
// and the archive that cannot be used (garbage bytes, a lock held by another
// program, a read-only folder) reported, never taken for an empty one.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <thread>

#include "archive/archive_db.h"
#include "archive/archive_writer.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::TempDir;

ArchiveRow Row(int n) {
  return {"a1",     "http://h/p/" + std::to_string(n) + ".jpg",
          "相册",   "照片" + std::to_string(n) + ".JPG",
          1000 + n, 1700000000 + n};
}

/// A second program's connection, through the library's own API.
struct OtherConnection {
  explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~OtherConnection() { sqlite3_close(db); }
  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3* db = nullptr;
};

TEST(ArchiveDb, RowsSurviveReopenInWalMode) {
  TempDir dir;
  std::string path = dir.path() + "/.qzalbum.db";
  std::string err;
  {
    ArchiveDb db;
    ASSERT_TRUE(db.open(path, 100, &err)) << err;
    ASSERT_TRUE(db.write({Row(1), Row(2)}, &err)) << err;
    ArchiveRow changed = Row(2);
    changed.fileName = "new.JPG";
    ASSERT_TRUE(db.write({changed}, &err)) << err;  // the same photo again replaces its row
  }
  ArchiveDb db;
  ASSERT_TRUE(db.open(path, 100, &err)) << err;
  std::vector<ArchiveRow> rows;
  ASSERT_TRUE(db.readAll(&rows, &err)) << err;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fileName, "照片1.JPG");
  EXPECT_EQ(rows[0].size, 1001);
  EXPECT_EQ(rows[0].savedAt, 1700000001);
  EXPECT_EQ(rows[1].fileName, "new.JPG");

  OtherConnection other(path);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other.db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
}

TEST(ArchiveDb, TextsAreDataNeverSql) {
  TempDir dir;
  ArchiveDb db;
  std::string err;
  ASSERT_TRUE(db.open(dir.path() + "/a.db", 100, &err)) << err;
  ArchiveRow row = Row(1);
  row.photoKey = "x'); DROP TABLE photos; --";
  row.fileName = std::string("a\0b", 3);
  ASSERT_TRUE(db.write({row}, &err)) << err;
  std::vector<ArchiveRow> rows;
  ASSERT_TRUE(db.readAll(&rows, &err)) << err;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].photoKey, row.photoKey);
  EXPECT_EQ(rows[0].fileName, row.fileName);
}

TEST(ArchiveDb, TheFormSavedIsKeptAndReplacedWithItsRow) {
  TempDir dir;
  std::string path = dir.path() + "/a.db";
  std::string err;
  {
    ArchiveDb db;
    ASSERT_TRUE(db.open(path, 100, &err)) << err;
    ArchiveRow smaller = Row(1);
    smaller.reduced = true;
    ASSERT_TRUE(db.write({smaller, Row(2)}, &err)) << err;
  }
  ArchiveDb db;
  ASSERT_TRUE(db.open(path, 100, &err)) << err;
  std::vector<ArchiveRow> rows;
  ASSERT_TRUE(db.readAll(&rows, &err)) << err;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].reduced);
  EXPECT_FALSE(rows[1].reduced);
  // The larger form saved later: the same row, now of the largest form.
  ArchiveRow larger = Row(1);
  larger.size = 99999;
  ASSERT_TRUE(db.write({larger}, &err)) << err;
  rows.clear();
  ASSERT_TRUE(db.readAll(&rows, &err)) << err;
  ASSERT_EQ(rows.size(), 2u);
  for (const ArchiveRow& row : rows) {
    EXPECT_FALSE(row.reduced) << row.photoKey;
    if (row.photoKey == larger.photoKey) {
      EXPECT_EQ(row.size, 99999);
    }
  }
}

/// An archive as the versions before the reduced column made it, with rows.
void WriteOldArchive(const std::string& path) {
  OtherConnection old(path);
  ASSERT_EQ(old.exec("PRAGMA journal_mode=WAL"), SQLITE_OK);
  ASSERT_EQ(old.exec("CREATE TABLE photos(album_id TEXT NOT NULL, photo_key TEXT NOT NULL,"
                     " folder TEXT NOT NULL, file_name TEXT NOT NULL, size INTEGER NOT NULL,"
                     " saved_at INTEGER NOT NULL, PRIMARY KEY(album_id, photo_key))"),
            SQLITE_OK);
  ASSERT_EQ(old.exec("INSERT INTO photos VALUES('a1', 'k1', '相册', 'p1.JPG', 10, 1700000000),"
                     " ('a1', 'k2', '相册', 'p2.JPG', 20, 1700000001)"),
            SQLITE_OK);
}

TEST(ArchiveDb, AnArchiveOfAnEarlierVersionOpensWithItsRowsOfTheLargestForm) {
  TempDir dir;
  std::string path = dir.path() + "/old.db";
  WriteOldArchive(path);
  // Two programs open it at once: the column is added once, both work.
  ArchiveDb first, second;
  std::string err1, err2;
  std::thread other([&] { EXPECT_TRUE(second.open(path, 2000, &err2)) << err2; });
  EXPECT_TRUE(first.open(path, 2000, &err1)) << err1;
  other.join();
  std::string err;
  std::vector<ArchiveRow> rows;
  ASSERT_TRUE(first.readAll(&rows, &err)) << err;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fileName, "p1.JPG");
  EXPECT_EQ(rows[1].size, 20);
  EXPECT_FALSE(rows[0].reduced);
  EXPECT_FALSE(rows[1].reduced);
  ArchiveRow smaller{"a1", "k3", "相册", "p3.JPG", 30, 1700000002, true};
  ASSERT_TRUE(second.write({smaller}, &err)) << err;
  first.close();
  second.close();

  // Opened again (the column is there now): every row as written.
  ArchiveDb again;
  ASSERT_TRUE(again.open(path, 100, &err)) << err;
  rows.clear();
  ASSERT_TRUE(again.readAll(&rows, &err)) << err;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[1].reduced);
  EXPECT_TRUE(rows[2].reduced);
  EXPECT_EQ(rows[2].fileName, "p3.JPG");
}

// Read only, as a dry run or a read-only medium reads it: an old archive's
// rows as they would be once migrated, its table left as it was; an empty
// file holds no rows; a name with characters URIs give a meaning to is read
// as the path it is; a missing file or garbage is an error.
TEST(ArchiveDb, ReadOnlyChangesNothing) {
  TempDir dir;
  const std::string old = dir.path() + "/old ?#%41.db";
  WriteOldArchive(old);
  std::string err;
  ArchiveDb db;
  ASSERT_TRUE(db.openReadOnly(old, 100, &err)) << err;
  std::vector<ArchiveRow> rows;
  ASSERT_TRUE(db.readAll(&rows, &err)) << err;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].fileName, "p2.JPG");
  EXPECT_FALSE(rows[1].reduced);
  EXPECT_FALSE(db.write({Row(1)}, &err));
  db.close();
  {
    OtherConnection other(old);
    EXPECT_EQ(other.exec("SELECT reduced FROM photos"), SQLITE_ERROR);  // not migrated
  }

  const std::string empty = dir.path() + "/empty.db";
  std::ofstream(empty, std::ios::binary).flush();
  ASSERT_TRUE(db.openReadOnly(empty, 100, &err)) << err;
  rows.clear();
  EXPECT_TRUE(db.readAll(&rows, &err)) << err;
  EXPECT_TRUE(rows.empty());
  struct stat st {};
  ASSERT_EQ(::stat(empty.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);

  const std::string garbage = dir.path() + "/garbage.db";
  std::ofstream(garbage, std::ios::binary) << std::string(8192, '\x5a');
  for (const std::string& path : {garbage, dir.path() + "/missing.db"}) {
    SCOPED_TRACE(path);
    err.clear();
    ArchiveDb bad;
    EXPECT_FALSE(bad.openReadOnly(path, 100, &err) && bad.readAll(&rows, &err));
    EXPECT_FALSE(err.empty());
  }
  EXPECT_FALSE(std::ifstream(dir.path() + "/missing.db").good());
}

TEST(ArchiveDb, UnusableArchivesAreReportedAndKept) {
  TempDir dir;
  std::string err;
  // Garbage bytes: reported, and the file left as it was.
  std::string garbage = dir.path() + "/garbage.db";
  std::string bytes(8192, '\x5a');
  std::ofstream(garbage, std::ios::binary) << bytes;
  ArchiveDb db;
  EXPECT_FALSE(db.open(garbage, 100, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(db.isOpen());
  std::ifstream in(garbage, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);

  // A folder that cannot hold the database.
  if (::geteuid() != 0) {
    std::string locked = dir.path() + "/ro";
    ::mkdir(locked.c_str(), 0555);
    err.clear();
    EXPECT_FALSE(db.open(locked + "/a.db", 100, &err));
    EXPECT_FALSE(err.empty());
  }
  err.clear();
  EXPECT_FALSE(db.open(dir.path() + "/missing/a.db", 100, &err));
  EXPECT_FALSE(err.empty());
}

TEST(ArchiveDb, LockHeldByAnotherProgramFailsTheWriteAfterTheTimeout) {
  TempDir dir;
  std::string path = dir.path() + "/a.db";
  std::string err;
  ArchiveDb db;
  ASSERT_TRUE(db.open(path, 50, &err)) << err;
  ASSERT_TRUE(db.write({Row(1)}, &err)) << err;
  OtherConnection other(path);
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  // Readers still read in WAL mode; a writer waits, then gives up.
  std::vector<ArchiveRow> rows;
  EXPECT_TRUE(db.readAll(&rows, &err)) << err;
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_FALSE(db.write({Row(2)}, &err));
  EXPECT_FALSE(err.empty());
  other.exec("ROLLBACK");
  EXPECT_TRUE(db.write({Row(2)}, &err)) << err;
}

TEST(ArchiveWriter, RowsFromManyThreadsArriveInFewTransactions) {
  TempDir dir;
  std::string path = dir.path() + "/a.db";
  std::string err;
  ArchiveDb db;
  ASSERT_TRUE(db.open(path, 100, &err)) << err;
  {
    // Rows gather for a whole interval: 2000 rows make one transaction, or
    // two when the interval ends while they arrive.
    ArchiveWriter writer(&db, 1000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&writer, t] {
        for (int i = 0; i < 250; ++i) writer.add(Row(t * 1000 + i));
      });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_TRUE(writer.finish(&err)) << err;
    EXPECT_LE(writer.batchesWritten(), 2);
    EXPECT_GE(writer.batchesWritten(), 1);
  }
  std::vector<ArchiveRow> rows;
  ASSERT_TRUE(db.readAll(&rows, &err)) << err;
  EXPECT_EQ(rows.size(), 2000u);
}

TEST(ArchiveWriter, AFailedWriteIsReportedOnceAndLaterRowsDropped) {
  TempDir dir;
  std::string path = dir.path() + "/a.db";
  std::string err;
  ArchiveDb db;
  ASSERT_TRUE(db.open(path, 20, &err)) << err;
  OtherConnection other(path);
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  ArchiveWriter writer(&db, 5);
  writer.add(Row(1));
  writer.add(Row(2));
  EXPECT_FALSE(writer.finish(&err));
  EXPECT_FALSE(err.empty());
  other.exec("ROLLBACK");
  std::vector<ArchiveRow> rows;
  ASSERT_TRUE(db.readAll(&rows, &err)) << err;
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace qz
