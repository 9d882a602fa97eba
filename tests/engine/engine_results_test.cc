// What an engine hands back: each request's outcome as the value it returns,
// the same value as its typed event, and a refused request as a refusal,
// against the substitute service in process.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "sim/sim_server.h"
#include "tests/support/temp_dir.h"
#include "text/code_page.h"

namespace qz {
namespace {

using testing::TempDir;

/// Keeps the typed events and the message boxes; a run's wait sleeps.
class ResultEvents final : public EngineEvents {
 public:
  void setStatus(int, const std::string&) override {}
  void clearAlbums() override {}
  void addAlbum(const AlbumRow& row) override {
    std::lock_guard<std::mutex> lock(mutex);
    rows.push_back(row);
  }
  void showMessage(const std::string& text, const std::string&) override {
    std::lock_guard<std::mutex> lock(mutex);
    messages.push_back(LocalToUtf8(text));
  }
  void runtimeError(const std::string&) override {}
  void runEventsWhile(const std::function<bool()>& busy) override {
    while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void albumsListed(const AlbumListResult& result) override {
    std::lock_guard<std::mutex> lock(mutex);
    listed.push_back(result);
  }
  void runFinished(const DownloadResult& result) override {
    std::lock_guard<std::mutex> lock(mutex);
    finished.push_back(result);
  }

  std::mutex mutex;
  std::vector<AlbumRow> rows;
  std::vector<std::string> messages;
  std::vector<AlbumListResult> listed;
  std::vector<DownloadResult> finished;
};

SimOptions SmallAccount() {
  GenerateSpec want;
  want.albums = 2;
  want.photosPerAlbum = 3;
  want.photoBytes = 2000;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  return options;
}

EngineOptions OptionsFor(const SimServer& sim, ServiceDialect dialect) {
  EngineOptions options;
  options.service = sim.hostPort();
  options.dialect = dialect;
  options.retry = {2, 10, 50};
  return options;
}

/// Every album of the list into dir, as a selection of all rows gives them.
DownloadRequest AllAlbums(const AlbumListResult& listed, const TempDir& dir) {
  DownloadRequest request;
  request.account = "10001";
  request.saveFolder = Utf8ToLocal(dir.path());
  request.threads = 3;
  for (const AlbumRow& row : listed.rows) request.albums.push_back({row.id, row.name, row.facts});
  return request;
}

int FilesBelow(const std::string& folder, const std::string& suffix) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == suffix) ++count;
  }
  return count;
}

TEST(EngineResults, ListAndDownloadReturnWhatTheirEventsCarry) {
  SimServer sim(SmallAccount());
  ASSERT_TRUE(sim.start());
  Engine engine(OptionsFor(sim, ServiceDialect::kClassic));
  ResultEvents events;
  engine.setFrontEnd(&events);
  TempDir dir;

  const AlbumListResult listed = engine.listAlbums({"10001"});
  ASSERT_TRUE(listed.ok()) << listed.error.text;
  ASSERT_EQ(listed.rows.size(), 2u);
  ASSERT_EQ(events.listed.size(), 1u);
  EXPECT_EQ(events.listed[0].rows.size(), listed.rows.size());
  EXPECT_EQ(events.rows.size(), listed.rows.size());  // the table's rows, one by one
  for (const AlbumRow& row : listed.rows) {
    EXPECT_TRUE(row.facts.listed) << row.id;
    EXPECT_EQ(row.facts.listBase.rfind("http://", 0), 0u) << row.facts.listBase;
  }

  const DownloadResult run = engine.download(AllAlbums(listed, dir));
  engine.shutdown();
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.whole());
  EXPECT_EQ(run.found, 6);
  EXPECT_EQ(run.saved, 6);
  EXPECT_EQ(run.failed, 0);
  EXPECT_EQ(run.threads, 3);
  EXPECT_EQ(FilesBelow(dir.path(), ".JPG"), run.saved);
  ASSERT_EQ(events.finished.size(), 1u);
  EXPECT_EQ(events.finished[0].saved, run.saved);
  EXPECT_EQ(events.finished[0].found, run.found);
  EXPECT_EQ(events.finished[0].failureListPath, run.failureListPath);
}

// A failed photo is in the result with its reason, and the run is not whole.
TEST(EngineResults, AMissingPhotoIsAFailureOfTheResult) {
  SimOptions service = SmallAccount();
  service.faults.missingPhotos = {"g1/2"};
  SimServer sim(service);
  ASSERT_TRUE(sim.start());
  Engine engine(OptionsFor(sim, ServiceDialect::kClassic));
  ResultEvents events;
  engine.setFrontEnd(&events);
  TempDir dir;
  const AlbumListResult listed = engine.listAlbums({"10001"});
  ASSERT_TRUE(listed.ok());
  const DownloadResult run = engine.download(AllAlbums(listed, dir));
  EXPECT_FALSE(run.whole());
  EXPECT_EQ(run.failed, 1);
  EXPECT_EQ(run.saved, 5);
  ASSERT_EQ(run.failures.size(), 1u);
  EXPECT_FALSE(run.failures[0].reason.empty());
  EXPECT_FALSE(run.failureListPath.empty());
  EXPECT_TRUE(std::filesystem::exists(LocalToUtf8(run.failureListPath)));
}

// The two dialects fail a list in their own ways; the result names which,
// and the event carries the same.
TEST(EngineResults, AFailedListIsOneErrorWhateverTheDialect) {
  struct Case {
    const char* name;
    ServiceDialect dialect;
    const char* fault;  // none: today's dialect without a login
    ListErrorKind kind;
  };
  const Case cases[] = {
      {"classic, the route fails", ServiceDialect::kClassic, "route:500=100",
       ListErrorKind::kIncomplete},
      {"today's, no login", ServiceDialect::kCurrent, nullptr, ListErrorKind::kFailed},
  };
  for (const Case& c : cases) {
    SimOptions service = SmallAccount();
    if (c.fault != nullptr) {
      ASSERT_TRUE(ParseFault(c.fault, &service.faults)) << c.name;
    }
    SimServer sim(service);
    ASSERT_TRUE(sim.start()) << c.name;
    Engine engine(OptionsFor(sim, c.dialect));
    ResultEvents events;
    engine.setFrontEnd(&events);
    const AlbumListResult listed = engine.listAlbums({"10001"});
    EXPECT_FALSE(listed.ok()) << c.name;
    EXPECT_EQ(listed.error.kind, c.kind) << c.name;
    EXPECT_FALSE(listed.error.text.empty()) << c.name;
    EXPECT_TRUE(listed.rows.empty()) << c.name;
    ASSERT_EQ(events.listed.size(), 1u) << c.name;
    EXPECT_EQ(events.listed[0].error.kind, c.kind) << c.name;
    EXPECT_EQ(events.listed[0].error.text, listed.error.text) << c.name;
    // The user was told: today's reason itself, the classic "try later".
    ASSERT_EQ(events.messages.size(), 1u) << c.name;
    if (c.kind == ListErrorKind::kFailed) {
      EXPECT_EQ(events.messages[0], listed.error.text) << c.name;
    }
  }
}

// Refused requests say so in their results and send no ending event.
TEST(EngineResults, RefusedRequestsAreRefusalsNotOutcomes) {
  Engine engine(EngineOptions{});
  ResultEvents events;
  engine.setFrontEnd(&events);

  const DownloadResult nothing = engine.download(DownloadRequest{});
  EXPECT_FALSE(nothing.started);
  EXPECT_FALSE(nothing.whole());
  EXPECT_TRUE(events.finished.empty());
  ASSERT_EQ(events.messages.size(), 1u);
  EXPECT_EQ(events.messages[0], "请先选择要下载的相册在开始!");

  engine.requestAlbumList({""});
  ASSERT_EQ(events.listed.size(), 1u);
  EXPECT_EQ(events.listed[0].error.kind, ListErrorKind::kRefused);
  EXPECT_EQ(events.messages.back(), "请输入您要查看的QQ号码.");
  EXPECT_FALSE(engine.albumListRunning());
}

}  // namespace
}  // namespace qz
