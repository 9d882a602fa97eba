// Lists that come short: a photo list or an album list cut before its
// Content-Length, even after the retries, is never used as if whole. The
// album (or the album list) is reported and the command line exits 1; a
// list that comes whole on a later try is used whole.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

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
  ASSERT_EQ(ui_->table.rowCount(), 1);
  Download();

  ExpectCalmEnd();
  EXPECT_EQ(run_.albumsFailed, 1);
  EXPECT_NE(Message().find("有 1 个相册的相片列表无法获取."), std::string::npos) << Message();
  EXPECT_NE(FailureList().find("photo list: "), std::string::npos) << FailureList();
  // What the partial list names is still fetched, and nothing else is made up.
  EXPECT_EQ(run_.failed, 0);
  EXPECT_EQ(SavedPhotos().size(),
            static_cast<size_t>(run_.found));
  EXPECT_LT(run_.found, 11);

  EXPECT_EQ(Qzalbum({"download", "10001", "--all", "--out", SaveFolder() + "/cli", "--service",
                     sim.hostPort()}),
            1);
}

TEST_F(IncompleteLists, AShortAlbumListShowsNoRowsAndExitsOne) {
  SimServer sim(Generated(6, 1, "albums"));
  ASSERT_TRUE(sim.start());
  ListAlbums(sim.hostPort());
  EXPECT_EQ(ui_->table.rowCount(), 0) << "a partial list shown as if whole";
  EXPECT_NE(list_.error.text.find("album list: "), std::string::npos)
      << list_.error.text;
  EXPECT_EQ(ui_->window.lastStatus(kStatusActivity), "获取QQ相册完毕,等待操作......");
  ASSERT_EQ(ui_->window.messages().size(), 1u);
  EXPECT_EQ(ui_->window.messages()[0], "信息|相册列表没有完整获取,请稍后重试.");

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
  EXPECT_EQ(ui_->table.rowCount(), 6);
  EXPECT_EQ(list_.error.text, "");
  EXPECT_EQ(routeTries.load(), 2);
  EXPECT_EQ(listTries.load(), 2);
  EXPECT_TRUE(ui_->window.messages().empty());
}

// The photo list breaks off after four photos, which are queued at once;
// the next try lists a new photo first. Every photo is fetched and saved
// once: the new one is not taken for one of the four, and no photo of the
// four is fetched again.
TEST_F(IncompleteLists, APhotoListThatChangedBetweenTriesLosesAndRepeatsNothing) {
  RawService service;
  std::mutex mutex;
  std::map<std::string, int> photoRequests;
  service.onGet(R"(/(p\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++photoRequests[req.matches[1].str()];
    }
    res.set_content("bytes of " + req.matches[1].str(), "image/jpeg");
  });
  auto listOf = [&](int from) {
    std::vector<std::pair<std::string, std::string>> photos;
    for (int k = from; k <= 6; ++k) {
      const std::string name = "p" + std::to_string(k);
      photos.emplace_back(name, "http://" + service.hostPort() + "/" + name + ".jpg");
    }
    return testing::RawPhotoList(photos);
  };
  service.serveSelfRoute();
  service.serveBytes("/10001/16", testing::RawAlbumList({{"a", "a1"}}));
  std::atomic<int> listTries{0};
  std::string first, second;
  service.onGet(
      "/cgi-bin/common/cgi_view_album", [&](const httplib::Request&, httplib::Response& res) {
        if (listTries++ == 0) {
          // p1..p6 announced whole, sent up to the end of p4's element.
          const size_t cut = first.find("</pic>", first.find("p4.jpg")) + 7;
          res.set_content_provider(first.size(), "text/xml",
                                   [&first, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return false;
                                     return sink.write(first.data(), cut);
                                   });
          return;
        }
        res.set_content(second, "text/xml");
      });
  first = listOf(1);
  second = listOf(0);
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  Download();

  ExpectCalmEnd();
  EXPECT_EQ(listTries.load(), 2);
  const std::string album = SaveFolder() + "/10001/a/";
  for (int k = 0; k <= 6; ++k) {
    const std::string name = "p" + std::to_string(k);
    EXPECT_EQ(testing::ReadFile(album + name + ".JPG"), "bytes of " + name) << name;
    EXPECT_EQ(photoRequests[name], 1) << name;
  }
  EXPECT_EQ(SavedPhotos().size(), 7u);
  EXPECT_EQ(run_.failed, 0);
}

}  // namespace
}  // namespace qz
