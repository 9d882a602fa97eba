// Album names and photo titles built to climb out of the save folder or to
// break a name: "..", separators, control bytes, invalid GBK, 300 Chinese
// characters. Every photo is saved as a .JPG inside a folder directly under
// save/10001, and nothing lands anywhere else.
#include <gtest/gtest.h>

#include "sim/sim_server.h"
#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

std::string ControlBytes() {
  std::string s = "c";
  for (char c = 0x01; c <= 0x1F; ++c) s += c;
  return s + "c";
}

std::string LongChinese() {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "长";
  return s;
}

/// The titles and names tried, UTF-8.
std::vector<std::string> HostileTexts() {
  return {"..",          "../../x", "/",   "\\",           "a\\..\\b",    "../..",
          "/etc/passwd", ".",       "...", ControlBytes(), LongChinese(), "..\\..\\..\\y"};
}

SimPhoto Photo(const std::string& title, int n) {
  SimPhoto photo;
  photo.title = title;
  photo.bytes = std::make_shared<const std::string>("photo " + std::to_string(n));
  return photo;
}

using HostileNames = BadInputRun;

TEST_F(HostileNames, FromTheSubstituteServiceStayInsideTheirAlbumFolders) {
  SimAccount account{"10001", "pw", {}};
  int n = 0;
  std::vector<std::string> texts = HostileTexts();
  for (size_t a = 0; a < texts.size(); ++a) {
    SimAlbum album{"h" + std::to_string(a), texts[a], "1", "", {}};
    for (const std::string& title : texts) album.photos.push_back(Photo(title, ++n));
    account.albums.push_back(album);
  }
  SimOptions options;
  options.corpus.accounts = {account};
  SimServer sim(options);
  ASSERT_TRUE(sim.start());
  ListAlbums(sim.hostPort());
  ASSERT_GT(ui_->table.rowCount(), 0);
  Download();

  ExpectCalmEnd();
  // A name holding a line feed is not captured, so the names after it move
  // up a row and the last row has none: an empty album name gets a folder
  // of its own too, never the account folder.
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  // Every photo whose album got a row is saved; nothing is lost on the way.
  EXPECT_EQ(run_.failed, 0) << FailureList();
  EXPECT_EQ(static_cast<int>(SavedPhotos().size()),
            run_.found);
  EXPECT_EQ(run_.handled,
            run_.found);
}

// Raw GBK that no encoder would write: a lead byte 0x81 before "/" or "\",
// or as the last byte; the lists are served as these exact bytes.
TEST_F(HostileNames, InvalidGbkStaysInsideItsAlbumFolder) {
  const std::vector<std::string> raw = {"\x81/..", "\x81/",         "x\x81",       "\x81\\..\\z",
                                        "\x81",    "\x81\x7F/\x81", "..\x81/../q", "\x81\x30\x81/"};
  RawService service;
  service.serveSelfRoute();
  std::vector<std::pair<std::string, std::string>> albums;
  for (size_t a = 0; a < raw.size(); ++a) albums.push_back({raw[a], "r" + std::to_string(a)});
  service.serveBytes("/10001/16", testing::RawAlbumList(albums));
  service.onGet("/cgi-bin/common/cgi_view_album",
                [&service, &raw](const httplib::Request&, httplib::Response& res) {
                  std::vector<std::pair<std::string, std::string>> photos;
                  for (size_t p = 0; p < raw.size(); ++p) {
                    photos.push_back({raw[p], "http://" + service.hostPort() + "/p/" +
                                                  std::to_string(p) + ".jpg"});
                  }
                  res.set_content(testing::RawPhotoList(photos), "text/xml");
                });
  service.onGet(R"(/p/\d+\.jpg)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("jpeg " + req.path, "image/jpeg");
  });
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  ASSERT_EQ(ui_->table.rowCount(), static_cast<int>(raw.size()));
  Download();

  ExpectCalmEnd();
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  EXPECT_EQ(run_.failed, 0) << FailureList();
  EXPECT_EQ(SavedPhotos().size(), raw.size() * raw.size());
}

}  // namespace
}  // namespace qz
