// Today's dialect end to end: every album page in each of the three places
// albums sit, every photo page with qq_photo_key, the largest picture of
// each photo, the floatview list, a locked album reported, damaged entries.
#include <json-c/json.h>

#include <regex>

#include "tests/current/current_fixture.h"
#include "text/code_page.h"

namespace qz::testing {
namespace {

using ListsAndDownload = CurrentDialect;

TEST_F(ListsAndDownload, EveryAlbumPageInEachLayout) {
  for (const char* layout : {"sort", "class", "plain"}) {
    SCOPED_TRACE(layout);
    SimOptions options;
    options.albumLayout = layout;
    options.albumPageSize = 1;
    StartSim(std::move(options));
    LoginWith(SessionHeader());
    ListAlbums();
    ASSERT_EQ(ui_->table.rowCount(), 4);
    EXPECT_EQ(list_.error.text, "");
    // "class" groups public albums first: compare regardless of order.
    std::vector<std::string> rows;
    for (int row = 0; row < 4; ++row) {
      std::string line;
      for (int column = 0; column < 5; ++column) line += ui_->table.cell(row, column) + "|";
      rows.push_back(line);
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "家人朋友|好友|只给好友看|3|s03|", "旅行风景|公开|去年夏天的旅行|5|s01|",
                        "私密相册|加密|需要密码|2|s04|", "美食记录|公开|好吃的东西|3|s02|"}));
    // One album a page: four pages at least, each with its own g_tk check.
    EXPECT_GE(sim_->stats().albumPages, 4u);
    sim_->stop();
  }
}

TEST_F(ListsAndDownload, EveryPhotoLargestPictureAndLockedAlbumReported) {
  SimOptions options;
  options.photoPageSize = 2;
  StartSim(std::move(options));
  LoginWith(SessionHeader());
  ListAlbums();
  ASSERT_EQ(ui_->table.rowCount(), 4);
  const std::string failures = DownloadAll();

  // Byte for byte the whole pictures, none of the small ones listed beside.
  EXPECT_EQ(Files("旅行风景"), Expected("s01"));
  EXPECT_EQ(Files("美食记录"), Expected("s02"));
  EXPECT_EQ(Files("家人朋友"), Expected("s03"));
  EXPECT_TRUE(Files("私密相册").empty());
  // The locked album is listed, counted and reported, never silently empty.
  EXPECT_EQ(run_.albumsFailed, 1);
  EXPECT_EQ(run_.failed, 0);
  EXPECT_EQ(run_.found, 11);
  EXPECT_NE(failures.find("私密相册"), std::string::npos) << failures;
  // It is locked by a password none was given for: the line says how to.
  EXPECT_NE(failures.find("locked by a password, none given (album s04): give it with --answer"),
            std::string::npos)
      << failures;

  // Pages of two photos: 3 + 2 + 2 pages; later pages carried the key.
  const SimStats stats = sim_->stats();
  EXPECT_EQ(stats.photoPages, 7u);
  EXPECT_GE(stats.floatview, 1u);
  int laterPages = 0;
  for (const SimRequest& r : sim_->requests()) {
    if (r.target.find("cgi_list_photo") == std::string::npos) continue;
    EXPECT_NE(r.target.find("g_tk="), std::string::npos);
    EXPECT_NE(r.referer.find("/10002"), std::string::npos) << r.referer;
    if (r.target.find("pageStart=0&") != std::string::npos) continue;
    ++laterPages;
    EXPECT_NE(r.cookie.find("qq_photo_key="), std::string::npos) << r.target;
  }
  EXPECT_EQ(laterPages, 4);
}

TEST_F(ListsAndDownload, DamagedEntriesLoseNoPhotoAndAreListed) {
  SimOptions options;
  options.photoPageSize = 2;
  options.damagedPhotoEntries = true;
  StartSim(std::move(options));
  LoginWith(SessionHeader());
  ListAlbums();
  ASSERT_EQ(ui_->table.rowCount(), 4);
  const std::string failures = DownloadAll("1");  // random names: a damaged title changes no file
  EXPECT_EQ(Files("旅行风景"), Expected("s01"));
  EXPECT_EQ(Files("美食记录"), Expected("s02"));
  EXPECT_EQ(Files("家人朋友"), Expected("s03"));
  EXPECT_EQ(run_.found, 11);
  // Every page also holds an entry with a key that does not parse: listed
  // once per album with its key; the bare "undefined" is no photo
  // (totalInPage counts only the good ones) and is not listed.
  EXPECT_EQ(run_.failed, 3);
  size_t listed = 0;
  for (size_t at = failures.find("photo broken:"); at != std::string::npos;
       at = failures.find("photo broken:", at + 1))
    ++listed;
  EXPECT_EQ(listed, 3u) << failures;
}

// A photo whose list gives an empty title is not saved as a hidden ".JPG":
// it gets a random name and the message counts it; the failure list does
// not name it, as it did not fail. (A title that is no text, null or an
// array, reads as empty: PhotoEntry's test.)
TEST_F(ListsAndDownload, AnUntitledPhotoIsNamedAtRandomAndCounted) {
  SimOptions options;
  options.corpus = SampleCorpus();
  options.corpus.accounts[0].albums[0].photos[0].title = "";
  StartSim(std::move(options));
  LoginWith(SessionHeader());
  ListAlbums();
  ASSERT_EQ(ui_->table.rowCount(), 4);
  const std::string failures = DownloadAll();
  EXPECT_EQ(Files("旅行风景"), Expected("s01"));
  std::vector<std::string> random;
  for (const std::string& f : ListFiles(save_.path() + "/10001/旅行风景")) {
    EXPECT_NE(f, ".JPG");
    if (std::regex_match(f, std::regex("[0-9a-z]{5,8}\\.JPG"))) random.push_back(f);
  }
  ASSERT_EQ(random.size(), 1u);
  EXPECT_EQ(failures.find("no readable title"), std::string::npos) << failures;
  const std::vector<std::string> messages = ui_->window.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("有 1 张相片在列表中没有可读的名称,已随机命名."), std::string::npos)
      << messages.back();
}

TEST_F(ListsAndDownload, CookiesFromBothFileForms) {
  StartSim({});
  const auto cookies = sim_->issueSession("10002");
  std::string netscape = "# Netscape HTTP Cookie File\n";
  for (const auto& [name, value] : cookies) {
    const bool httpOnly = name == "p_skey" || name == "skey";
    netscape += std::string(httpOnly ? "#HttpOnly_" : "") + ".qzone.qq.com\tTRUE\t/\tFALSE\t0\t" +
                name + "\t" + value + "\n";
  }
  netscape += ".qq.com\tTRUE\t/\tFALSE\t0\tp_skey\tstale-other-domain\n";
  std::string header;
  for (const auto& [name, value] : cookies) header += name + "=" + value + "; ";
  for (const std::string& text : {netscape, header}) {
    LoginWith(text);
    ListAlbums();
    EXPECT_EQ(ui_->table.rowCount(), 4) << text;
    EXPECT_EQ(list_.error.text, "") << text;
  }
}

}  // namespace
}  // namespace qz::testing
