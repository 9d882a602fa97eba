// The failure list can be trusted: an album folder cannot take its place,
// every run refreshes it (a run without failures removes it), a list that
// cannot be written is said to be missing and the command line prints the
// failures instead; a failed end-of-run sync is reported and exits 1.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"
#include "text/code_page.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

const char kListName[] = "下载失败清单.txt";

class FailureListRun : public BadInputRun {
 protected:
  /// Albums of the given names, each with the photos "good" and "bad"; "bad"
  /// answers 404 while badFails_ holds.
  void Serve(const std::vector<std::string>& albums) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < albums.size(); ++i)
      rows.emplace_back(Utf8ToLocal(albums[i]), "a" + std::to_string(i));  // the lists are GBK
    service_.serveSelfRoute();
    service_.serveBytes("/10001/16", testing::RawAlbumList(rows));
    service_.onGet(
        "/cgi-bin/common/cgi_view_album", [this](const httplib::Request&, httplib::Response& res) {
          std::string base = "http://" + service_.hostPort();
          res.set_content(
              testing::RawPhotoList({{"good", base + "/good.jpg"}, {"bad", base + "/bad.jpg"}}),
              "text/xml");
        });
    service_.onGet("/good.jpg", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("good", "image/jpeg");
    });
    service_.onGet("/bad.jpg", [this](const httplib::Request&, httplib::Response& res) {
      if (badFails_) {
        res.status = 404;
        return;
      }
      res.set_content("bad, now good", "image/jpeg");
    });
    ASSERT_TRUE(service_.start());
    ListAlbums(service_.hostPort());
  }
  std::string Account() { return SaveFolder() + "/10001/"; }

  RawService service_;
  std::atomic<bool> badFails_{true};
};

// An album of the list's name gets a folder of its own name; a folder of
// that name an older run made keeps it, and the list takes the next one.
TEST_F(FailureListRun, AnAlbumFolderOfItsNameDoesNotTakeItsPlace) {
  std::filesystem::create_directories(Account() + kListName);
  Serve({kListName, "b"});
  Download();
  ExpectCalmEnd();
  ASSERT_TRUE(std::filesystem::is_directory(Account() + "_" + kListName));
  const std::string list = testing::ReadFile(Account() + "下载失败清单_2.txt");
  EXPECT_NE(list.find("_" + std::string(kListName) + "\tbad\t"), std::string::npos) << list;
  EXPECT_NE(list.find("/b\tbad\t"), std::string::npos) << list;
  EXPECT_NE(Message().find("清单: " + Account() + "下载失败清单_2.txt"), std::string::npos)
      << Message();
}

TEST_F(FailureListRun, EveryRunRefreshesTheList) {
  Serve({"a"});
  Download();
  ASSERT_NE(FailureList().find("\tbad\t"), std::string::npos);
  badFails_ = false;
  Download();
  EXPECT_EQ(run_.failed, 0);
  EXPECT_FALSE(std::filesystem::exists(Account() + kListName)) << "an old list outlived its run";
  // The photo saved by the first run is not fetched again, and the message
  // says so.
  EXPECT_EQ(Message(), "信息|下载完毕!\n已有 1 张相片,未重复下载.");
}

// A save folder so deep that the photos still fit in the longest path the
// system takes, but the list's temporary name does not.
TEST_F(FailureListRun, AListThatCannotBeWrittenIsSaidSoAndPrinted) {
  std::string deep = save_.path();
  const size_t account = 4070;  // the list's temporary path then runs past 4095 bytes
  while (deep.size() + 1 + 200 + 7 < account) deep += "/" + std::string(200, 'd');
  deep += "/" + std::string(account - 6 - deep.size() - 1, 'e');
  ASSERT_EQ((deep + "/10001").size(), account);
  Serve({"a"});
  Download({}, deep);
  EXPECT_NE(Message().find("失败清单无法写入: "), std::string::npos) << Message();
  EXPECT_EQ(testing::ReadFile(deep + "/10001/a/good.JPG"), "good");

  ::testing::internal::CaptureStderr();
  int code =
      Qzalbum({"download", "10001", "--all", "--out", deep, "--service", service_.hostPort()});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("the failure list could not be written"), std::string::npos) << err;
  EXPECT_NE(err.find(deep + "/10001/a\tbad\thttp://"), std::string::npos) << err;
}

bool FailingSync(const std::string&, std::string* error) {
  *error = "Input/output error";
  return false;
}

TEST_F(FailureListRun, AFailedFinalSyncIsReportedAndExitsOne) {
  badFails_ = false;
  options_.folderSync = FailingSync;
  Serve({"a"});
  Download();
  ExpectCalmEnd();
  EXPECT_NE(Message().find("写入磁盘失败,相片可能没有完整保存: Input/output error"),
            std::string::npos)
      << Message();
  EXPECT_EQ(Qzalbum({"download", "10001", "--all", "--out", SaveFolder() + "/cli", "--service",
                     service_.hostPort()}),
            1);
}

}  // namespace
}  // namespace qz
