// Lists that come short: a photo list or an album list cut before its
// Content-Length, even after the retries, is never used as if whole. The
// album (or the album list) is reported and the command line exits 1; a
// list that comes whole on a later try is used whole.
#include <gtest/gtest.h>

#include <atomic>

#include "catalogue/album_list.h"
#include "download/download_run.h"
#include "sim/sim_server.h"
#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

SimOptions Generated(int albums, int photos, const char* faultyKind) {
  GenerateSpec want;
  want.albums = albums;
  want.photosPerAlbum = photos;
  want.photoBytes = 500;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  EXPECT_TRUE(ParseFault(std::string(faultyKind) + ":short=100", &options.faults));
  return options;
}

using IncompleteLists = BadInputRun;

TEST_F(IncompleteLists, AShortPhotoListFailsItsAlbum) {
  SimServer sim(Generated(1, 11, "photos-list"));
  ASSERT_TRUE(sim.start());
  ListAlbums(sim.hostPort());
  ASSERT_EQ(ui_.table.rowCount(), 1);
  Download();

  ExpectCalmEnd();
  EXPECT_EQ(ui_.engine.downloader().currentRun().AlbumsFailed.load(), 1);
  EXPECT_NE(Message().find("有 1 个相册的相片列表无法获取."), std::string::npos) << Message();
  EXPECT_NE(FailureList().find("photo list: "), std::string::npos) << FailureList();
  // What the partial list names is still fetched, and nothing else is made up.
  EXPECT_EQ(ui_.engine.downloader().currentRun().PhotosFailed.load(), 0);
  EXPECT_EQ(SavedPhotos().size(),
            static_cast<size_t>(ui_.engine.downloader().currentRun().PhotosFound.load()));
  EXPECT_LT(ui_.engine.downloader().currentRun().PhotosFound.load(), 11);

  EXPECT_EQ(Qzalbum({"download", "10001", "--all", "--out", SaveFolder() + "/cli", "--service",
                     sim.hostPort()}),
            1);
}

TEST_F(IncompleteLists, AShortAlbumListShowsNoRowsAndExitsOne) {
  SimServer sim(Generated(6, 1, "albums"));
  ASSERT_TRUE(sim.start());
  ListAlbums(sim.hostPort());
  EXPECT_EQ(ui_.table.rowCount(), 0) << "a partial list shown as if whole";
  EXPECT_NE(ui_.engine.albumListProblem().find("album list: "), std::string::npos)
      << ui_.engine.albumListProblem();
  EXPECT_EQ(ui_.window.lastStatus(kStatusActivity), "获取QQ相册完毕,等待操作......");
  ASSERT_EQ(ui_.window.messages().size(), 1u);
  EXPECT_EQ(ui_.window.messages()[0], "信息|相册列表没有完整获取,请稍后重试.");

  EXPECT_EQ(Qzalbum({"albums", "10001", "--service", sim.hostPort()}), 1);
  EXPECT_EQ(
      Qzalbum({"download", "10001", "--all", "--out", SaveFolder(), "--service", sim.hostPort()}),
      1);
  EXPECT_TRUE(SavedPhotos().empty());
}

// The route and the album list each fail once (a 500, a body cut short),
// then answer whole: the retries give all six rows.
TEST_F(IncompleteLists, RouteAndAlbumListAreTriedAgain) {
  RawService service;
  std::atomic<int> routeTries{0}, listTries{0};
  service.onGet("/GetRoute", [&](const httplib::Request&, httplib::Response& res) {
    if (routeTries++ == 0) {
      res.status = 500;
      return;
    }
    res.set_content(
        "<data><p>" + service.hostPort() + "</p><nu>" + service.hostPort() + "</nu></data>",
        "text/xml");
  });
  std::vector<std::pair<std::string, std::string>> albums;
  for (int i = 1; i <= 6; ++i) albums.emplace_back("a" + std::to_string(i), std::to_string(i));
  const std::string whole = testing::RawAlbumList(albums);
  service.onGet("/10001/16", [&](const httplib::Request&, httplib::Response& res) {
    if (listTries++ == 0) {
      // The whole length announced, two thirds sent.
      res.set_content_provider(whole.size(), "text/xml",
                               [&whole](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 return sink.write(whole.data(), whole.size() * 2 / 3);
                               });
      return;
    }
    res.set_content(whole, "text/xml");
  });
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  EXPECT_EQ(ui_.table.rowCount(), 6);
  EXPECT_EQ(ui_.engine.albumListProblem(), "");
  EXPECT_EQ(routeTries.load(), 2);
  EXPECT_EQ(listTries.load(), 2);
  EXPECT_TRUE(ui_.window.messages().empty());
}

}  // namespace
}  // namespace qz
