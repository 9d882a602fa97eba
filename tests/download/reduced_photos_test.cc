// Photos whose largest form was not known, at the level of the download
// engine: the album task queues entries as a photo list would, some of them
// at a smaller form. Such photos are saved, counted and listed; a later run
// whose entries name the largest form replaces exactly those files in place
// (same names, nothing left behind), while one whose entries are still
// smaller fetches nothing; a larger fetch that fails keeps the smaller file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "catalogue/catalogue.h"
#include "download/album_expansion.h"
#include "download/downloader.h"
#include "download/failure_list.h"
#include "download/saved_photos.h"
#include "download/task_queue.h"
#include "tests/support/canned_server.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/temp_dir.h"
#include "text/code_page.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::CannedServer;
using testing::ListFiles;
using testing::OkAnswer;
using testing::ReadFile;
using testing::RecordingEvents;
using testing::TempDir;

constexpr int kPhotos = 4;

/// The bodies of photo n: a smaller and a larger form, told apart by size
/// and bytes (no known picture format: saved as they come).
std::string Small(int n) { return "\x01small-" + std::to_string(n); }
std::string Large(int n) { return "\x01LARGE-" + std::to_string(n) + std::string(5000, 'L'); }

class ReducedPhotos : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    for (int n = 1; n <= kPhotos; ++n) {
      server_.answer("/s/" + std::to_string(n), {OkAnswer(Small(n), "Content-Type: image/jpeg\r\n")});
      server_.answer("/l/" + std::to_string(n), {OkAnswer(Large(n), "Content-Type: image/jpeg\r\n")});
    }
    ASSERT_TRUE(server_.start());
    web_.setRetryPolicy({2, 10, 50});
    // The album task queues the entries it is given as the album's photo
    // list, then the run fetches them.
    downloader_.setAlbumExpansion([this](RunContext& context, const AlbumTask& album) {
      QueueListedPhotos(context, album.id, album.folder, entries_);
      context.endTask();
    });
  }
  void TearDown() override { downloader_.stopWorkers(); }

  /// Entries of photos 1..kPhotos; those in `smaller` at their smaller form.
  std::vector<PhotoEntry> Entries(std::initializer_list<int> smaller) {
    std::vector<PhotoEntry> entries;
    for (int n = 1; n <= kPhotos; ++n) {
      const bool reduced = std::find(smaller.begin(), smaller.end(), n) != smaller.end();
      PhotoEntry entry;
      entry.title = "t" + std::to_string(n);
      entry.address = server_.address((reduced ? "/s/" : "/l/") + std::to_string(n));
      entry.key = "key" + std::to_string(n);
      entry.reduced = reduced;
      entries.push_back(entry);
    }
    return entries;
  }

  /// One run over the entries, in the naming mode of the test.
  void Run(std::vector<PhotoEntry> entries) {
    entries_ = std::move(entries);
    events_.clearRecords();
    DownloadRequest request;
    request.account = "10001";
    request.albums = {{"a1", "album", {}}};
    request.saveFolder = Utf8ToLocal(save_.path());
    request.threads = 3;
    request.naming = GetParam() == 0 ? PhotoNaming::kByTitle : PhotoNaming::kByRandomName;
    run = downloader_.run(request);
  }

  std::string Account() const { return save_.path() + "/10001"; }
  std::string Album() const { return Account() + "/album"; }

  /// The album folder's files and their bytes.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const std::string& name : ListFiles(Album())) files[name] = ReadFile(Album() + "/" + name);
    return files;
  }

  ino_t Inode(const std::string& name) {
    struct stat st {};
    return ::stat((Album() + "/" + name).c_str(), &st) == 0 ? st.st_ino : 0;
  }

  int PhotoRequests() {
    int n = 0;
    for (int k = 1; k <= kPhotos; ++k) {
      n += server_.requests("/s/" + std::to_string(k)) + server_.requests("/l/" + std::to_string(k));
    }
    return n;
  }

  std::string Message() {
    auto messages = events_.messages();
    return messages.size() == 1 ? messages[0] : "(" + std::to_string(messages.size()) + " messages)";
  }

  std::string FailureList() { return ReadFile(Account() + "/下载失败清单.txt"); }

  CannedServer server_;
  TempDir save_;
  // The download pieces as an engine holds them.
  RecordingEvents events_;
  WebSession web_;
  Catalogue lists_{events_, web_};
  Downloader downloader_{events_, web_, lists_};
  std::vector<PhotoEntry> entries_;
  DownloadResult run;  // the last run's
};

TEST_P(ReducedPhotos, AreReportedThenReplacedInPlaceOnceTheLargestIsKnown) {

  // First run: photos 1 and 2 only at their smaller form.
  Run(Entries({1, 2}));
  std::map<std::string, std::string> first = Files();
  ASSERT_EQ(first.size(), 4u);
  std::map<std::string, int> smallOnes;  // file name -> photo
  std::map<std::string, std::string> wantAfter;
  for (const auto& [name, bytes] : first) {
    for (int n = 1; n <= kPhotos; ++n) {
      if (bytes == Small(n)) smallOnes[name] = n;
    }
    wantAfter[name] = smallOnes.count(name) ? Large(smallOnes[name]) : bytes;
  }
  ASSERT_EQ(smallOnes.size(), 2u);
  EXPECT_EQ(run.smaller, 2);
  EXPECT_EQ(run.failed, 0);
  EXPECT_NE(Message().find("\n2 张相片只取得较小的图片"), std::string::npos) << Message();
  const std::string list = FailureList();
  EXPECT_NE(list.find(server_.address("/s/1") + "\t" + SavedSmallerReason() + "\n"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find(server_.address("/s/2") + "\t" + SavedSmallerReason() + "\n"),
            std::string::npos)
      << list;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
  const int firstRequests = PhotoRequests();
  EXPECT_EQ(firstRequests, 4);

  // Second run, still smaller: nothing fetched, nothing changed, still said.
  Run(Entries({1, 2}));
  EXPECT_EQ(PhotoRequests(), firstRequests);
  EXPECT_EQ(Files(), first);
  EXPECT_EQ(run.skipped, 4);
  EXPECT_EQ(run.smaller, 2);
  EXPECT_NE(Message().find("\n2 张相片只取得较小的图片"), std::string::npos) << Message();
  EXPECT_NE(FailureList().find(SavedSmallerBeforeReason()), std::string::npos);

  // Third run, the largest forms known: exactly the two smaller files are
  // replaced, under their names; the others are not touched.
  std::map<std::string, ino_t> inodes;
  for (const auto& [name, bytes] : first) inodes[name] = Inode(name);
  Run(Entries({}));
  EXPECT_EQ(Files(), wantAfter);  // same names, no temporary file left
  for (const auto& [name, inode] : inodes) {
    if (smallOnes.count(name)) {
      EXPECT_NE(Inode(name), inode) << name;
    } else {
      EXPECT_EQ(Inode(name), inode) << name;
    }
  }
  EXPECT_EQ(server_.requests("/l/1"), 1);
  EXPECT_EQ(server_.requests("/l/2"), 1);
  EXPECT_EQ(PhotoRequests(), firstRequests + 2);
  EXPECT_EQ(run.enlarged, 2);
  EXPECT_EQ(run.smaller, 0);
  EXPECT_EQ(Message(), "信息|下载完毕!\n已有 2 张相片,未重复下载.\n2 张相片已换成原图");
  EXPECT_EQ(FailureList(), "");  // nothing left to list: the old list is gone

  // Fourth run: all whole, nothing fetched.
  Run(Entries({}));
  EXPECT_EQ(PhotoRequests(), firstRequests + 2);
  EXPECT_EQ(Files(), wantAfter);
  EXPECT_EQ(Message(), "信息|下载完毕!\n已有 4 张相片,未重复下载.");
}

TEST_P(ReducedPhotos, ALargerFetchThatFailsKeepsTheSmallerFile) {
  Run(Entries({1}));
  const std::map<std::string, std::string> first = Files();
  ASSERT_EQ(first.size(), 4u);

  // The larger form's address answers 404.
  std::vector<PhotoEntry> entries = Entries({});
  entries[0].address = server_.address("/gone/1");
  Run(entries);
  EXPECT_EQ(Files(), first);
  EXPECT_EQ(run.failed, 1);
  EXPECT_EQ(run.enlarged, 0);
  const std::string list = FailureList();
  EXPECT_NE(list.find(server_.address("/gone/1")), std::string::npos) << list;
  EXPECT_NE(list.find("the smaller picture saved before is kept"), std::string::npos) << list;

  // Its archive row still says smaller: the next run that can, replaces it.
  Run(Entries({}));
  std::map<std::string, std::string> want = first;
  for (auto& [name, bytes] : want) {
    if (bytes == Small(1)) bytes = Large(1);
  }
  EXPECT_EQ(Files(), want);
  EXPECT_EQ(run.enlarged, 1);
}

TEST_P(ReducedPhotos, AnArchiveOfAnEarlierVersionKeepsWorking) {
  // An archive made before the form was recorded, naming photo 3's file.
  ASSERT_EQ(::mkdir(Account().c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(Album().c_str(), 0777), 0);
  {
    std::FILE* f = std::fopen((Album() + "/t3.JPG").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(Large(3).data(), 1, Large(3).size(), f);
    std::fclose(f);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((Account() + "/" + ArchiveFileName()).c_str(), &db), SQLITE_OK);
  const std::string rows =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE photos(album_id TEXT NOT NULL, photo_key TEXT NOT NULL,"
      " folder TEXT NOT NULL, file_name TEXT NOT NULL, size INTEGER NOT NULL,"
      " saved_at INTEGER NOT NULL, PRIMARY KEY(album_id, photo_key));"
      "INSERT INTO photos VALUES('a1', 'key3', 'album', 't3.JPG', " +
      std::to_string(Large(3).size()) + ", 1700000000);";
  ASSERT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  Run(Entries({1}));
  EXPECT_EQ(run.skipped, 1);  // its row read as of the largest form
  EXPECT_EQ(server_.requests("/l/3"), 0);
  EXPECT_EQ(run.smaller, 1);
  EXPECT_EQ(Files().size(), 4u);
  // The smaller form it saved is recorded as such in the same archive.
  Run(Entries({}));
  EXPECT_EQ(server_.requests("/l/1"), 1);
  EXPECT_EQ(run.enlarged, 1);
  EXPECT_EQ(run.skipped, 3);
}

INSTANTIATE_TEST_SUITE_P(Naming, ReducedPhotos, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("ByTitle")
                                                  : std::string("ByRandomName");
                         });

}  // namespace
}  // namespace qz
