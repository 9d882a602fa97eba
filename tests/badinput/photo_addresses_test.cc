// Photo addresses that are no web addresses, and redirects to such places
// or to a dead port: no file, counted as failed, listed; /etc/passwd is never
// copied.
#include <gtest/gtest.h>

#include "sim/sim_server.h"
#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

using PhotoAddresses = BadInputRun;

/// No saved photo holds the first line of /etc/passwd.
void ExpectNoPasswdCopy(const std::vector<std::string>& photos, const std::string& folder) {
  // ReadFile is given the path directly, so the secret to look for comes from the machine running
  // the test. With no line break in the file, find gives npos and substr keeps the whole text.
  std::string passwd = testing::ReadFile("/etc/passwd");
  std::string firstLine = passwd.substr(0, passwd.find('\n'));
  // An empty needle is found at position 0 of any string, so each check below would fail for the
  // wrong reason. ASSERT leaves only this helper, not the calling test.
  ASSERT_FALSE(firstLine.empty());
  for (const std::string& f : photos) {
    EXPECT_EQ(testing::ReadFile(folder + "/" + f).find(firstLine), std::string::npos) << f;
  }
}

TEST_F(PhotoAddresses, ForeignSchemesAndRedirectsFailAndAreListed) {
  RawService service;
  ASSERT_TRUE(service.bind());
  service.serveSelfRoute();
  service.serveBytes("/10001/16", testing::RawAlbumList({{"a", "a1"}}));
  // The port is bound when the service is constructed, so the address can go into the list before
  // start().
  const std::string self = "http://" + service.hostPort();
  // Four addresses are bad in themselves, three turn bad only after a redirect, and "good" shows
  // that the run carries on past them: 8 listed, 7 failed, 1 saved.
  const std::vector<std::pair<std::string, std::string>> photos = {
      {"file", "file:///etc/passwd"},  {"ftp", "ftp://127.0.0.1/x"},
      {"upper", "FILE:///etc/passwd"}, {"relative", "/etc/passwd"},
      {"to-file", self + "/r/file"},   {"to-ftp", self + "/r/ftp"},
      {"to-dead", self + "/r/dead"},   {"good", self + "/ok.jpg"},
  };
  service.serveBytes("/cgi-bin/common/cgi_view_album", testing::RawPhotoList(photos));
  service.onGet("/r/file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd", 302);
  });
  service.onGet("/r/ftp", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/x", 301);
  });
  // The target is a well-formed http address, so this one has to fail on connecting rather than on
  // its scheme.
  service.onGet("/r/dead", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://127.0.0.1:1/x.jpg", 302);
  });
  service.onGet("/ok.jpg", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("good bytes", "image/jpeg");
  });
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  ASSERT_EQ(ui_->table.rowCount(), 1);
  Download();

  ExpectCalmEnd();
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  EXPECT_EQ(SavedPhotos(), std::vector<std::string>{"10001/a/good.JPG"}) << FailureList();
  EXPECT_EQ(run_.failed, 7);
  EXPECT_NE(Message().find("有 7 张相片下载失败."), std::string::npos) << Message();
  std::string list = FailureList();
  for (const auto& [title, address] : photos) {
    if (title == "good") continue;
    // The tabs on both sides make title and address match as whole fields. For redirected photos
    // the address expected is the one from the photo list, such as the one ending in /r/file, not
    // the redirect target.
    EXPECT_NE(list.find("\t" + title + "\t" + address + "\t"), std::string::npos) << title << "\n"
                                                                                  << list;
  }
  ExpectNoPasswdCopy(SavedPhotos(), SaveFolder());
}

// The substitute service's own redirect faults, on every photo.
TEST_F(PhotoAddresses, EveryPhotoRedirectedAwayFails) {
  // Each fault gets a fresh server, while the fixture and its save folder are shared by both
  // rounds. Nothing may be saved in either, so the second starts with no photos from the first.
  for (SimFault fault : {SimFault::kRedirectFile, SimFault::kRedirectDead}) {
    SCOPED_TRACE(FaultName(fault));
    GenerateSpec want;
    want.photosPerAlbum = 6;
    SimOptions options;
    options.corpus = GenerateCorpus(want);
    options.faults.set(SimKind::kPhoto, fault, 100);
    SimServer sim(options);
    ASSERT_TRUE(sim.start());
    ListAlbums(sim.hostPort());
    Download();
    EXPECT_EQ(run_.failed, 6);
    // Failed photos count as handled too, so both counters reach 6.
    EXPECT_EQ(run_.handled, 6);
    EXPECT_TRUE(SavedPhotos().empty());
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    EXPECT_NE(Message().find("有 6 张相片下载失败."), std::string::npos) << Message();
    EXPECT_EQ(ui_->window.lastStatus(kStatusActivity), "线程下载完毕......");
  }
}

}  // namespace
}  // namespace qz
