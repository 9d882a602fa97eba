// Symbolic links planted in the account folder where the program's own
// files or an album folder go: none is written through. The folder each
// points to stays as it was (listed before and after), the run says what it
// refused, and the photos of the other albums are saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "sim/sim_server.h"
#include "tests/badinput/badinput_run.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using testing::BadInputRun;
using testing::ListFiles;
using testing::ReadFile;
using testing::TempDir;

SimPhoto Photo(const std::string& title, const std::string& bytes) {
  SimPhoto photo;
  photo.title = title;
  photo.bytes = std::make_shared<const std::string>(bytes);
  return photo;
}

/// Everything below dir, folders with a "/" after them, sorted.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    std::string rel = fs::relative(e.path(), dir).string();
    entries.push_back(e.is_directory() ? rel + "/" : rel);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

class PlantedLinks : public BadInputRun {
 protected:
  void SetUp() override {
    BadInputRun::SetUp();
    SimAccount account{"10001", "pw", {}};
    for (const char* name : {"a", "b"}) {
      SimAlbum album{std::string("id-") + name, name, "1", "", {}};
      for (int n = 1; n <= 3; ++n) {
        album.photos.push_back(Photo(std::string(name) + std::to_string(n),
                                     std::string("photo ") + name + std::to_string(n)));
      }
      account.albums.push_back(album);
    }
    SimOptions options;
    options.corpus.accounts = {account};
    sim_ = std::make_unique<SimServer>(options);
    ASSERT_TRUE(sim_->start());
    fs::create_directories(Account());
    // An existing file there, which a write through the link would change.
    std::FILE* f = std::fopen((outside_.path() + "/kept").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("kept", f);
    std::fclose(f);
  }
  std::string Account() const { return SaveFolder() + "/10001"; }
  /// Makes Account()/name a link to target.
  void Plant(const std::string& name, const std::string& target) {
    ASSERT_EQ(::symlink(target.c_str(), (Account() + "/" + name).c_str()), 0) << name;
  }

  std::unique_ptr<SimServer> sim_;
  TempDir outside_;
};

// A link where the archive, its journal, log or shared memory, the lock or
// the failure list would be, to a missing file and to an existing one.
TEST_F(PlantedLinks, NoOwnFileIsWrittenThroughALink) {
  struct Case {
    std::string name;
    std::string said;  // in the completion message; empty: nothing to say
  } cases[] = {
      {".qzalbum.db", "(the archive is a symbolic link; not followed)"},
      {".qzalbum.db-journal", "(its file .qzalbum.db-journal is a symbolic link; not followed)"},
      {".qzalbum.db-wal", "(its file .qzalbum.db-wal is a symbolic link; not followed)"},
      {".qzalbum.db-shm", "(its file .qzalbum.db-shm is a symbolic link; not followed)"},
      {".qzalbum.lock", "本次下载没有加锁 (the lock file is a symbolic link; not followed)"},
      {"下载失败清单.txt", ""},
  };
  for (const Case& c : cases) {
    for (const std::string target : {"missing", "kept"}) {
      SCOPED_TRACE(c.name + " -> " + target);
      fs::remove_all(SaveFolder());
      fs::create_directories(Account());
      Plant(c.name, outside_.path() + "/" + target);
      const std::vector<std::string> before = Listing(outside_.path());
      ListAlbums(sim_->hostPort());
      ASSERT_EQ(ui_->table.rowCount(), 2);
      Download();

      ExpectCalmEnd();
      EXPECT_EQ(Listing(outside_.path()), before);
      EXPECT_EQ(ReadFile(outside_.path() + "/kept"), "kept");
      EXPECT_EQ(run_.failed, 0) << FailureList();
      EXPECT_EQ(SavedPhotos().size(), 6u);
      if (!c.said.empty()) {
        EXPECT_NE(Message().find(c.said), std::string::npos) << Message();
      }
      // Nothing else is left where it should not be: at most the link.
      for (const std::string& stray : StrayFiles()) EXPECT_EQ(stray, "10001/" + c.name);
    }
  }
}

// The folder of album "a" is a link (to a folder, and to nothing): its
// photos fail, each listed with the reason, and album "b" is saved.
TEST_F(PlantedLinks, AnAlbumFolderThatIsALinkIsNotFollowed) {
  for (const std::string target : {"", "/missing"}) {
    SCOPED_TRACE("a -> outside" + target);
    fs::remove_all(SaveFolder());
    fs::create_directories(Account());
    Plant("a", outside_.path() + target);
    // A name a run's leftover temporary file has, which a run clears from
    // its album folders.
    std::fclose(std::fopen((outside_.path() + "/.qzalbum-left.part").c_str(), "w"));
    const std::vector<std::string> before = Listing(outside_.path());
    ListAlbums(sim_->hostPort());
    ASSERT_EQ(ui_->table.rowCount(), 2);
    Download();

    ExpectCalmEnd();
    EXPECT_EQ(Listing(outside_.path()), before);
    EXPECT_EQ(run_.failed, 3);
    EXPECT_EQ(ListFiles(Account() + "/b"), (std::vector<std::string>{"b1.JPG", "b2.JPG", "b3.JPG"}));
    EXPECT_NE(Message().find("有 3 张相片下载失败."), std::string::npos) << Message();
    const std::string list = FailureList();
    for (const char* title : {"a1", "a2", "a3"}) {
      EXPECT_NE(list.find(std::string("\t") + title + "\t"), std::string::npos) << list;
    }
    size_t reasons = 0;
    for (size_t at = list.find("\tthe album folder is a symbolic link; not followed\n");
         at != std::string::npos;
         at = list.find("\tthe album folder is a symbolic link; not followed\n", at + 1)) {
      ++reasons;
    }
    EXPECT_EQ(reasons, 3u) << list;
  }
}

// The links a user made are followed: the save folder and the account
// folder may be links, and the archive in a linked account folder is used.
TEST_F(PlantedLinks, TheUsersOwnLinksAreFollowed) {
  fs::remove_all(SaveFolder());
  fs::create_directories(outside_.path() + "/real/10001");
  fs::create_directories(save_.path() + "/d1");
  ASSERT_EQ(::symlink((outside_.path() + "/real").c_str(), SaveFolder().c_str()), 0);
  ListAlbums(sim_->hostPort());
  Download();
  ExpectCalmEnd();
  EXPECT_EQ(run_.failed, 0) << FailureList();
  EXPECT_EQ(run_.saved, 6);
  EXPECT_TRUE(fs::is_regular_file(outside_.path() + "/real/10001/.qzalbum.db"));
  EXPECT_EQ(ListFiles(outside_.path() + "/real/10001/a"),
            (std::vector<std::string>{"a1.JPG", "a2.JPG", "a3.JPG"}));

  ListAlbums(sim_->hostPort());
  Download();
  EXPECT_EQ(run_.skipped, 6);
  EXPECT_EQ(Message(), "信息|下载完毕!\n已有 6 张相片,未重复下载.");
}

}  // namespace
}  // namespace qz
