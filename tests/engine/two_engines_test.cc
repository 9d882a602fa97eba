// Two engines in one process, at the same time, each against a service of
// its own: each keeps its own cookies, service address, album list,
// settings, run counters, failure list and events.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/engine_testing.h"
#include "sim/sim_server.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/temp_dir.h"
#include "text/code_page.h"

namespace qz {
namespace {

using testing::ClassicEngine;
using testing::kFriendNumberField;
using testing::kSaveFolderField;
using testing::kThreadCountField;
using testing::ReadFile;
using testing::RecordingFrontEnd;
using testing::TempDir;

bool FailingSync(const std::string&, std::string* error) {
  *error = "Input/output error";
  return false;
}

class TwoEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    GenerateSpec want;
    want.albums = 2;
    want.photosPerAlbum = 4;
    want.photoBytes = 3000;
    SimOptions options;
    options.corpus = GenerateCorpus(want);
    corpus_ = options.corpus;
    options.faults.missingPhotos = {"g1/2"};  // one photo of album g1 is gone
    simA_ = std::make_unique<SimServer>(options);
    want.albums = 3;
    want.photosPerAlbum = 2;
    want.seed = 2;
    SimOptions other;
    other.corpus = GenerateCorpus(want);
    simB_ = std::make_unique<SimServer>(other);
    ASSERT_TRUE(simA_->start());
    ASSERT_TRUE(simB_->start());
    // Each engine its own service; a's sync fails and its lists go at a
    // pace of their own.
    EngineOptions a = ClassicEngine(simA_->hostPort());
    a.retry = {2, 10, 50};
    a.folderSync = FailingSync;
    a.listPacing = {7, 70, 1};
    EngineOptions b = ClassicEngine(simB_->hostPort());
    b.retry = {2, 10, 50};
    a_.emplace(a);
    b_.emplace(b);
    for (auto [ui, dir] : {std::pair{&*a_, &dirA_}, std::pair{&*b_, &dirB_}}) {
      ui->window.setEditText(kFriendNumberField, "10001");
      ui->window.setEditText(kSaveFolderField, Utf8ToLocal(dir->path()));
      ui->window.setEditText(kThreadCountField, "3");
    }
  }

  /// Both engines list, then download (b a dry run), each on a thread of
  /// its own.
  void ListAndDownloadAtOnce() {
    std::thread listA([this] { a_->listAlbums(); });
    std::thread listB([this] { b_->listAlbums(); });
    listA.join();
    listB.join();
    a_->table.select(0);  // album g1, with the missing photo
    b_->table.select(1);  // album g2
    std::thread runA([this] { runA_ = a_->download(); });
    std::thread runB([this] {
      DownloadRequest request = b_->downloadRequest();
      request.dryRun = true;
      runB_ = b_->engine.download(request);
    });
    runA.join();
    runB.join();
  }

  SimCorpus corpus_;
  std::unique_ptr<SimServer> simA_, simB_;
  TempDir dirA_, dirB_;
  std::optional<RecordingFrontEnd> a_, b_;  // after the services: gone before them
  DownloadResult runA_, runB_;
};

TEST_F(TwoEngines, SessionsRunsSettingsAndListsStayApart) {
  ASSERT_TRUE(EngineTesting::addCookie(a_->engine, {"127.0.0.1", "engine", "a"}));
  ListAndDownloadAtOnce();

  // Each engine asked its own service only, a's cookie going with a's
  // requests alone.
  EXPECT_TRUE(EngineTesting::cookies(b_->engine).empty());
  ASSERT_FALSE(simA_->requests().empty());
  for (const SimRequest& r : simA_->requests()) EXPECT_EQ(r.cookie, "engine=a") << r.target;
  ASSERT_FALSE(simB_->requests().empty());
  for (const SimRequest& r : simB_->requests()) EXPECT_EQ(r.cookie, "") << r.target;
  EXPECT_EQ(simB_->stats().photo, 0u);  // b's run was a dry run

  // The album lists: each engine's rows are its own, each row's photos
  // listed from its own service.
  EXPECT_EQ(a_->table.rowCount(), 2);
  EXPECT_EQ(b_->table.rowCount(), 3);
  for (int row = 0; row < a_->table.rowCount(); ++row)
    EXPECT_EQ(a_->table.facts(row).listBase, "http://" + simA_->hostPort() + "/");
  for (int row = 0; row < b_->table.rowCount(); ++row)
    EXPECT_EQ(b_->table.facts(row).listBase, "http://" + simB_->hostPort() + "/");

  // a fetched g1: three photos saved, one failed, its sync failed.
  const DownloadResult& runA = runA_;
  EXPECT_EQ(runA.found, 4);
  EXPECT_EQ(runA.handled, 4);
  EXPECT_EQ(runA.failed, 1);
  ASSERT_EQ(runA.failures.size(), 1u);
  EXPECT_NE(runA.failures[0].albumFolder.find(dirA_.path()), std::string::npos);
  EXPECT_EQ(runA.syncError, "Input/output error");
  EXPECT_TRUE(runA.planned.empty());
  EXPECT_NE(ReadFile(dirA_.path() + "/10001/下载失败清单.txt"), "");

  // b planned g2 of its service without saving: no failure, no sync, no file.
  const DownloadResult& runB = runB_;
  EXPECT_TRUE(runB.dryRun);
  EXPECT_EQ(runB.found, 2);
  EXPECT_EQ(runB.failed, 0);
  EXPECT_TRUE(runB.failures.empty());
  EXPECT_TRUE(runB.syncOk());
  EXPECT_EQ(runB.planned.size(), 2u);
  for (const PlannedPhoto& p : runB.planned)
    EXPECT_NE(p.albumFolder.find(dirB_.path()), std::string::npos) << p.albumFolder;
  EXPECT_TRUE(testing::ListFiles(dirB_.path()).empty());

  // Each front end heard its own engine only.
  ASSERT_EQ(a_->window.messages().size(), 1u);
  EXPECT_NE(a_->window.messages()[0].find("有 1 张相片下载失败."), std::string::npos)
      << a_->window.messages()[0];
  EXPECT_NE(a_->window.messages()[0].find("写入磁盘失败"), std::string::npos);
  EXPECT_TRUE(b_->window.messages().empty());  // a dry run's list is the caller's
  EXPECT_EQ(a_->window.lastStatus(kStatusProgress), "4/4");
  EXPECT_EQ(b_->window.lastStatus(kStatusProgress), "0/2");  // planned, none fetched
  // a's photo texts went to a alone; b, planning, fetched nothing.
  const std::string fetching = "开始下载 [ " + corpus_.accounts[0].albums[0].photos[0].title;
  int heardByA = 0;
  for (const std::string& text : a_->window.statusHistory(kStatusActivity))
    heardByA += text.rfind(fetching, 0) == 0;
  EXPECT_EQ(heardByA, 1);
  for (const std::string& text : b_->window.statusHistory(kStatusActivity))
    EXPECT_EQ(text.rfind("开始下载", 0), std::string::npos) << text;
}

}  // namespace
}  // namespace qz
