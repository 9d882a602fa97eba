// Titles out of step with addresses: a title holding a line break is not
// read by the title pattern. Every address is still fetched, no photo is
// saved under another photo's title, and the one without a readable title
// is named at random and noted in the list.
#include <gtest/gtest.h>

#include <regex>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

using TitlePairing = BadInputRun;

TEST_F(TitlePairing, EachPhotoKeepsItsOwnTitle) {
  RawService service;
  const char* const titles[] = {"p1", "p2\nline", "p3", "p4"};
  for (int i = 1; i <= 4; ++i) {
    service.onGet("/" + std::to_string(i) + ".jpg",
                  [i](const httplib::Request&, httplib::Response& res) {
                    res.set_content("bytes of photo " + std::to_string(i), "image/jpeg");
                  });
  }
  std::vector<std::pair<std::string, std::string>> photos;
  for (int i = 0; i < 4; ++i) photos.emplace_back(titles[i], "/" + std::to_string(i + 1) + ".jpg");
  service.serveOneAlbum(photos);
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  Download();

  ExpectCalmEnd();
  const std::string album = SaveFolder() + "/10001/a/";
  EXPECT_EQ(testing::ReadFile(album + "p1.JPG"), "bytes of photo 1");
  EXPECT_EQ(testing::ReadFile(album + "p3.JPG"), "bytes of photo 3");
  EXPECT_EQ(testing::ReadFile(album + "p4.JPG"), "bytes of photo 4");
  std::vector<std::string> saved = SavedPhotos();
  ASSERT_EQ(saved.size(), 4u);
  std::string other;
  for (const std::string& f : saved) {
    if (f != "10001/a/p1.JPG" && f != "10001/a/p3.JPG" && f != "10001/a/p4.JPG") other = f;
  }
  EXPECT_TRUE(std::regex_match(other, std::regex("10001/a/[0-9a-z]{5,8}\\.JPG"))) << other;
  EXPECT_EQ(testing::ReadFile(SaveFolder() + "/" + other), "bytes of photo 2");
  EXPECT_EQ(run_.found, 4);
  EXPECT_EQ(run_.failed, 0);
  // The list names the photo, its address and what happened.
  const std::string list = FailureList();
  EXPECT_NE(list.find("/2.jpg\tno readable title"), std::string::npos) << list;
  EXPECT_NE(Message().find("有 1 张相片在列表中没有可读的名称,已随机命名."), std::string::npos)
      << Message();
}

}  // namespace
}  // namespace qz
