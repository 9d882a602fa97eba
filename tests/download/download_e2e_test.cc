// The download command end to end against the substitute service: every
// photo on disk byte for byte, names by the rules, album order, failures
// counted and listed, the texts of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include "engine/engine.h"
#include "sim/sim_server.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/temp_dir.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/fetch_with_retry.h"

namespace qz {
namespace {

using testing::ListFiles;
using testing::ReadFile;
using testing::RecordingEvents;
using testing::RecordingTable;
using testing::TempDir;

SimPhoto Photo(const std::string& title, const std::string& bytes) {
  SimPhoto photo;
  photo.title = title;
  photo.bytes = std::make_shared<const std::string>(bytes);
  return photo;
}

SimCorpus OneAlbum(const std::string& name, std::vector<SimPhoto> photos) {
  SimAlbum album{"a1", name, "1", "", std::move(photos)};
  return SimCorpus{{SimAccount{"10001", "pw", {album}}}};
}

class Download : public ::testing::Test {
 protected:
  void TearDown() override {
    if (engine_) engine_->shutdown();
  }

  /// Starts the service and an engine of the classic dialect that asks it,
  /// lists the albums, selects rows and downloads them.
  /// saveFolder (local code page): empty for the fixture's own.
  void Run(SimOptions options, std::initializer_list<int> rows,
           PhotoNaming naming = PhotoNaming::kByTitle, int threads = 20,
           const std::string& saveFolder = "") {
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
    EngineOptions engineOptions;
    engineOptions.service = sim_->hostPort();
    engineOptions.dialect = ServiceDialect::kClassic;
    engineOptions.retry = retry_;
    if (engine_) engine_->shutdown();
    engine_.reset();
    engine_ = std::make_unique<Engine>(engineOptions);
    engine_->setFrontEnd(&window_);
    listed_ = engine_->listAlbums({"10001"});
    selected_.clear();
    for (int row : rows) {
      if (row >= 0 && row < static_cast<int>(listed_.rows.size())) selected_.push_back(row);
    }
    request_ = DownloadRequest();
    request_.account = "10001";
    for (int row : selected_) {
      const AlbumRow& album = listed_.rows[row];
      request_.albums.push_back({CellText(album.id), CellText(album.name), album.facts});
    }
    request_.saveFolder = saveFolder.empty() ? Utf8ToLocal(save_.path()) : saveFolder;
    request_.threads = threads;
    request_.naming = naming;
    request_.gallery = false;  // the gallery has tests of its own; messages are compared whole
    Again();
  }
  /// The last request once more, on the same engine and service.
  void Again() { run_ = engine_->download(request_); }

  /// Size and hash of every file of an album folder, sorted.
  std::vector<std::string> Contents(const std::string& albumFolder) {
    std::vector<std::string> contents;
    std::string dir = save_.path() + "/10001/" + albumFolder;
    for (const std::string& f : ListFiles(dir)) contents.push_back(Digest(ReadFile(dir + "/" + f)));
    std::sort(contents.begin(), contents.end());
    return contents;
  }

  static std::vector<std::string> Expected(const SimAlbum& album) {
    std::vector<std::string> bytes;
    for (const SimPhoto& p : album.photos) bytes.push_back(Digest(SimPhotoBytes(p)));
    std::sort(bytes.begin(), bytes.end());
    return bytes;
  }

  /// Short readable stand-in for a file's bytes in comparisons.
  static std::string Digest(const std::string& bytes) {
    if (bytes.size() <= 8) return bytes;
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
  }

  RecordingTable table_;
  RecordingEvents window_{&table_};
  RetryPolicy retry_{2, 10, 50};
  TempDir save_;
  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<Engine> engine_;  // after the recorder: gone before it
  AlbumListResult listed_;
  std::vector<int> selected_;
  DownloadRequest request_;
  DownloadResult run_;  // the last run's
};

TEST_F(Download, TitleNamesFollowTheRules) {
  std::string longTitle;
  for (int i = 0; i < 300; ++i) longTitle += "长";
  SimOptions options;
  options.corpus =
      OneAlbum("x/y\\z", {Photo("T", "1"), Photo("T", "2"), Photo("a/b:c", "3"), Photo("", "4"),
                          Photo("..", "5"), Photo("照片", "6"), Photo(longTitle, "7")});
  Run(options, {0});

  // One folder for the album, its separators made "_".
  std::vector<std::string> files = ListFiles(save_.path() + "/10001/x_y_z");
  ASSERT_EQ(files.size(), 7u);
  std::string dir = save_.path() + "/10001/x_y_z/";
  EXPECT_EQ(ReadFile(dir + "a_b_c.JPG"), "3");
  EXPECT_EQ(ReadFile(dir + "_.JPG"), "5");
  EXPECT_EQ(ReadFile(dir + "照片.JPG"), "6");
  // An empty title names no hidden ".JPG": the photo is named at random and
  // counted, but not listed: it did not fail.
  int titled = 0, suffixed = 0, longOnes = 0;
  std::string untitled;
  for (const std::string& f : files) {
    if (f == "T.JPG") ++titled;
    if (std::regex_match(f, std::regex("T_[0-9a-z]{5,8}\\.JPG"))) ++suffixed;
    if (f.rfind("长长长", 0) == 0 && f.size() <= 255) ++longOnes;
    if (std::regex_match(f, std::regex("[0-9a-z]{5,8}\\.JPG"))) untitled = f;
  }
  EXPECT_EQ(titled, 1);
  EXPECT_EQ(suffixed, 1);
  EXPECT_EQ(longOnes, 1);
  ASSERT_FALSE(untitled.empty());
  EXPECT_EQ(ReadFile(dir + untitled), "4");
  EXPECT_EQ(Contents("x_y_z"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(window_.lastStatus(kStatusActivity), "线程下载完毕......");
  EXPECT_EQ(window_.messages(),
            std::vector<std::string>{"信息|下载完毕!\n有 1 张相片在列表中没有可读的名称,已随机命名."});
  EXPECT_FALSE(std::filesystem::exists(save_.path() + "/10001/下载失败清单.txt"));
  EXPECT_EQ(window_.lastStatus(kStatusProgress), "7/7");
}

TEST_F(Download, EveryPhotoArrivesByteForByte) {
  GenerateSpec want;
  want.albums = 3;
  want.photosPerAlbum = 60;
  want.photoBytes = 20000;
  want.trickyTitles = true;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  SimCorpus corpus = options.corpus;
  Run(options, {0, 1, 2});
  // The tricky albums' names ("CON", "nul.txt") as every system keeps them.
  const std::string folders[] = {"生成相册 1", "CON_", "nul_.txt"};
  for (int row = 0; row < 3; ++row) {
    const SimAlbum& album = corpus.accounts[0].albums[row];
    EXPECT_EQ(Contents(folders[row]), Expected(album)) << album.id;
  }
  EXPECT_EQ(run_.failed, 0);
  EXPECT_EQ(run_.handled, run_.found);  // every task ended
}

// The workers of one run serve the next one that asks for as many; a run
// that asks for another count gets it.
TEST_F(Download, EachRunHasTheThreadCountItAsksFor) {
  GenerateSpec want;
  want.photosPerAlbum = 12;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  for (int threads : {2, 5, 5, 1, 3}) {
    SCOPED_TRACE(threads);
    // A service on a new port: new photo addresses, so every photo is fetched.
    Run(options, {0}, PhotoNaming::kByTitle, threads);
    EXPECT_EQ(run_.handled, 12);
    EXPECT_EQ(run_.skipped, 0);
    EXPECT_EQ(run_.failed, 0);
    EXPECT_EQ(run_.threads, threads);
  }
}

TEST_F(Download, RandomNamesAndADryRun) {
  GenerateSpec want;
  want.photosPerAlbum = 30;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  SimCorpus corpus = options.corpus;
  Run(options, {0}, PhotoNaming::kByRandomName);
  std::string folder = table_.cell(0, 0);
  for (const std::string& f : ListFiles(save_.path() + "/10001/" + folder))
    EXPECT_TRUE(std::regex_match(f, std::regex("[0-9a-z]{5,8}\\.JPG"))) << f;
  EXPECT_EQ(Contents(folder), Expected(corpus.accounts[0].albums[0]));

  // A dry run writes nothing, but the run still counts.
  TempDir other;
  request_.saveFolder = Utf8ToLocal(other.path());
  request_.dryRun = true;
  Again();
  EXPECT_EQ(run_.found, 30);
  EXPECT_EQ(run_.planned.size(), 30u);
  EXPECT_TRUE(ListFiles(other.path()).empty());
}

TEST_F(Download, AlbumsAreExpandedFromTheBottomSelectedRowUp) {
  GenerateSpec want;
  want.albums = 8;
  want.photosPerAlbum = 2;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  Run(options, {2, 5, 7}, PhotoNaming::kByTitle, 1);
  std::vector<std::string> order;
  for (const SimRequest& r : sim_->requests()) {
    size_t at = r.target.find("albumid=");
    if (r.target.find("cgi_view_album") != std::string::npos && at != std::string::npos)
      order.push_back(r.target.substr(at + 8));
  }
  EXPECT_EQ(order, (std::vector<std::string>{table_.cell(7, 4), table_.cell(5, 4),
                                             table_.cell(2, 4)}));
}

TEST_F(Download, FailedPhotosWriteNoFileAndAreListed) {
  GenerateSpec want;
  want.photosPerAlbum = 5;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  options.faults.missingPhotos = {options.corpus.accounts[0].albums[0].id + "/3"};
  Run(options, {0});
  std::string folder = table_.cell(0, 0);
  EXPECT_EQ(ListFiles(save_.path() + "/10001/" + folder).size(), 4u);
  EXPECT_EQ(run_.failed, 1);
  EXPECT_EQ(run_.handled, 5);
  ASSERT_EQ(window_.messages().size(), 1u);
  std::string message = window_.messages()[0];
  EXPECT_EQ(message.rfind("信息|下载完毕!\n有 1 张相片下载失败.", 0), 0u) << message;
  std::string list = ReadFile(save_.path() + "/10001/下载失败清单.txt");
  EXPECT_NE(list.find("/3.jpg"), std::string::npos) << list;
  EXPECT_NE(list.find("404"), std::string::npos) << list;
}

// One worker saves each photo while the next one's request is out: every
// photo still ends saved or listed, and each photo's texts come after those
// of the photo before it, a failed one in the middle and at the end too.
TEST_F(Download, OneWorkerSavesEveryPhotoWithItsTextsInOrder) {
  GenerateSpec want;
  want.albums = 3;
  want.photosPerAlbum = 4;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  const std::vector<SimAlbum> albums = options.corpus.accounts[0].albums;
  // The bottom row's album is fetched first, the top row's last.
  options.faults.missingPhotos = {albums[2].id + "/2", albums[0].id + "/4"};
  Run(options, {0, 1, 2}, PhotoNaming::kByTitle, 1);

  EXPECT_EQ(run_.handled, 12);
  EXPECT_EQ(run_.failed, 2);
  const std::map<int, int> missingAt = {{0, 3}, {2, 1}};  // row, photo index
  for (int row = 0; row < 3; ++row) {
    SimAlbum album = albums[row];
    if (missingAt.count(row) > 0) album.photos.erase(album.photos.begin() + missingAt.at(row));
    EXPECT_EQ(Contents(table_.cell(row, 0)), Expected(album)) << album.id;
  }
  // "开始下载 [ T ] ......" and "下载 [ T ] 完成......", as "start T" and "done T".
  auto between = [](const std::string& text, const std::string& head, const std::string& tail) {
    bool framed = text.size() >= head.size() + tail.size() && text.rfind(head, 0) == 0 &&
                  text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    return framed ? std::optional<std::string>(
                        text.substr(head.size(), text.size() - head.size() - tail.size()))
                  : std::nullopt;
  };
  std::vector<std::string> photoTexts;
  for (const std::string& text : window_.statusHistory(kStatusActivity)) {
    if (auto title = between(text, "开始下载 [ ", " ] ......"))
      photoTexts.push_back("start " + *title);
    if (auto title = between(text, "下载 [ ", " ] 完成......"))
      photoTexts.push_back("done " + *title);
  }
  ASSERT_EQ(photoTexts.size(), 24u);
  for (size_t i = 0; i < photoTexts.size(); i += 2) {
    ASSERT_EQ(photoTexts[i].rfind("start ", 0), 0u) << i;
    EXPECT_EQ(photoTexts[i + 1], "done " + photoTexts[i].substr(6)) << i;
  }
  EXPECT_EQ(window_.lastStatus(kStatusProgress), "12/12");
}

TEST_F(Download, RefusedConnectionsStillEndTheRun) {
  GenerateSpec want;
  want.photosPerAlbum = 3;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  options.photoBase = "http://127.0.0.1:1/";
  Run(options, {0});
  EXPECT_EQ(run_.failed, 3);
  EXPECT_TRUE(ListFiles(save_.path() + "/10001/" + table_.cell(0, 0)).empty());
  EXPECT_EQ(window_.lastStatus(kStatusActivity), "线程下载完毕......");
  EXPECT_EQ(window_.lastStatus(kStatusProgress), "3/3");
}

// A save folder that cannot take files fails every photo before it is
// fetched: nothing is downloaded to be thrown away.
TEST_F(Download, UnwritableFolderFetchesNoPhoto) {
  GenerateSpec want;
  want.photosPerAlbum = 3;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  Run(options, {0}, PhotoNaming::kByTitle, 20, "/proc/qzalbum-test");  // nothing can be made there
  EXPECT_EQ(run_.failed, 3);
  for (const SimRequest& r : sim_->requests())
    EXPECT_EQ(r.target.find(".jpg"), std::string::npos) << r.target;
}

TEST_F(Download, EmptyAlbumEndsTheRun) {
  GenerateSpec want;
  want.photosPerAlbum = 0;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  Run(options, {0});
  std::vector<std::string> activity = window_.statusHistory(kStatusActivity);
  std::vector<std::string> tail(activity.end() - 4, activity.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"下载线程开始中,请等待下载完毕......",
                                            "正在分析相片链接......", "分析相片链接完毕......",
                                            "线程下载完毕......"}));
  EXPECT_EQ(window_.messages(), std::vector<std::string>{"信息|下载完毕!"});
}

// An album given by its id alone names no photo-list host: its list fails,
// saying why, and no address is asked for it.
TEST_F(Download, AnAlbumNoListingNamedFailsItsListClearly) {
  GenerateSpec want;
  want.photosPerAlbum = 3;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  Run(options, {0});
  ASSERT_EQ(run_.handled, 3);
  request_.albums[0].facts = AlbumFacts();
  const size_t asked = sim_->requests().size();
  Again();
  EXPECT_EQ(run_.albumsFailed, 1);
  EXPECT_EQ(run_.found, 0);
  ASSERT_EQ(run_.failures.size(), 1u);
  EXPECT_NE(run_.failures[0].reason.find("was not listed, so the host of its photo list is unknown"),
            std::string::npos)
      << run_.failures[0].reason;
  EXPECT_EQ(sim_->requests().size(), asked);
}

TEST_F(Download, NothingSelectedShowsTheMessageOnly) {
  SimOptions options;
  options.corpus = GenerateCorpus(GenerateSpec{});
  Run(options, {});
  EXPECT_EQ(window_.messages(), std::vector<std::string>{"信息|请先选择要下载的相册在开始!"});
  EXPECT_FALSE(run_.started);
  EXPECT_FALSE(engine_->downloading());
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// Every kind of fault on a share of the photo and photo-list answers: each
// photo ends up saved byte for byte or listed as failed, and nothing else
// is left in the album folder.
// Run with more workers than most machines have cores, and with few (each
// then saves its photo while its next one's request is out).
class FaultyAnswers : public Download, public ::testing::WithParamInterface<int> {};

TEST_P(FaultyAnswers, LoseNothingSilently) {
  retry_ = {4, 5, 20};
  GenerateSpec want;
  want.photosPerAlbum = 150;
  want.photoBytes = 6000;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  options.faults.slowMs = 20;
  for (int f = 0; f < static_cast<int>(SimFault::kCount); ++f) {
    // Slow servers take their time limits; SlowServers tries them.
    if (f == static_cast<int>(SimFault::kTrickle) || f == static_cast<int>(SimFault::kSilent))
      continue;
    options.faults.set(SimKind::kPhoto, static_cast<SimFault>(f), 3);
    options.faults.set(SimKind::kPhotoList, static_cast<SimFault>(f), 3);
  }
  SimCorpus corpus = options.corpus;
  Run(options, {0}, PhotoNaming::kByTitle, GetParam());

  const SimAlbum& album = corpus.accounts[0].albums[0];
  std::string folder = save_.path() + "/10001/" + table_.cell(0, 0);
  std::map<std::string, int> saved;  // digest -> files
  for (const std::string& f : ListFiles(folder)) {
    EXPECT_EQ(f.substr(f.size() - 4), ".JPG") << f;  // no temporary or partial file
    ++saved[Digest(ReadFile(folder + "/" + f))];
  }
  std::string listed = ReadFile(save_.path() + "/10001/下载失败清单.txt");
  int lost = 0;
  for (size_t i = 0; i < album.photos.size(); ++i) {
    std::string digest = Digest(SimPhotoBytes(album.photos[i]));
    if (saved[digest] == 1) continue;
    EXPECT_EQ(saved[digest], 0) << "photo " << i + 1 << " saved twice";
    ++lost;
    EXPECT_NE(listed.find("/" + album.id + "/" + std::to_string(i + 1) + ".jpg"), std::string::npos)
        << "photo " << i + 1 << " lost without a listing";
  }
  EXPECT_EQ(lost, run_.failed);
  EXPECT_EQ(run_.handled, 150);
  EXPECT_GT(run_.retried, 0);
  EXPECT_GT(sim_->stats().faults[static_cast<int>(SimFault::kResetMid)], 0u);
}

INSTANTIATE_TEST_SUITE_P(Workers, FaultyAnswers, ::testing::Values(20, 4, 1));

}  // namespace
}  // namespace qz
