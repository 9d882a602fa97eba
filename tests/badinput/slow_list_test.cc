// A photo list that arrives slowly, element by element: its first photos
// are asked for while the list is still coming in (the last piece is held
// back until a photo has been asked for, or a guard runs out), and every
// photo is saved under its own title.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

using SlowList = BadInputRun;

constexpr int kPhotos = 6;
constexpr auto kGuard = std::chrono::seconds(20);  // no time goal: only keeps a failure finite

TEST_F(SlowList, FirstPhotoIsAskedForBeforeTheListEnds) {
  RawService service;
  std::mutex mutex;
  std::condition_variable asked;
  int photoRequests = 0;
  bool askedBeforeListEnd = false;
  service.onGet(R"(/(\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++photoRequests;
    }
    asked.notify_all();
    res.set_content("bytes of photo " + req.matches[1].str(), "image/jpeg");
  });
  std::vector<std::string> pieces;
  for (int k = 1; k <= kPhotos; ++k) {
    const std::string address = "http://" + service.hostPort() + "/" + std::to_string(k) + ".jpg";
    pieces.push_back(testing::RawPhotoList({{"p" + std::to_string(k), address}}));
  }
  service.serveSelfRoute();
  service.serveBytes("/10001/16", testing::RawAlbumList({{"a", "a1"}}));
  service.onGet(
      "/cgi-bin/common/cgi_view_album", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/xml", [&](size_t, httplib::DataSink& sink) {
          // Every element but the last at once, then the last once a photo is
          // asked for.
          for (int k = 0; k + 1 < kPhotos; ++k) {
            if (!sink.write(pieces[k].data(), pieces[k].size())) return false;
          }
          {
            std::unique_lock<std::mutex> lock(mutex);
            askedBeforeListEnd = asked.wait_for(lock, kGuard, [&] { return photoRequests > 0; });
          }
          sink.write(pieces.back().data(), pieces.back().size());
          sink.done();
          return true;
        });
      });
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  Download();

  ExpectCalmEnd();
  EXPECT_TRUE(askedBeforeListEnd);
  const std::string album = SaveFolder() + "/10001/a/";
  for (int k = 1; k <= kPhotos; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_EQ(testing::ReadFile(album + "p" + n + ".JPG"), "bytes of photo " + n) << n;
  }
  EXPECT_EQ(run_.found, kPhotos);
  EXPECT_EQ(run_.failed, 0);
}

}  // namespace
}  // namespace qz
