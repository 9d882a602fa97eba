// qzalbum in today's dialect as a user runs it: --login by QR code on the
// terminal, --cookies from both file forms, a stale session, --api.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>

#include "sim/sim_server.h"
#include "tests/badinput/raw_service.h"
#include "tests/support/canned_server.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BinaryPath;
using testing::CommandResult;
using testing::ListFiles;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;

class CliCurrent : public ::testing::Test {
 protected:
  void Start(SimOptions options) {
    options.corpus = SampleCorpus();
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
  }
  CommandResult Qzalbum(std::vector<std::string> args, int timeoutSeconds = 120) {
    args.insert(args.begin(), BinaryPath("qzalbum"));
    args.push_back("--service");
    args.push_back(sim_->hostPort());
    return RunCommand(args, {"QZALBUM_API="}, "", timeoutSeconds);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::unique_ptr<SimServer> sim_;
  TempDir dir_;
};

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(CliCurrent, QrLoginOnTheTerminalThenDownload) {
  SimOptions options;
  options.qrWaitPolls = 0;  // scanned at the first poll, confirmed at the next
  Start(std::move(options));
  TempDir out;
  CommandResult r = Qzalbum({"download", "10001", "--all", "--out", out.path(), "--login", "1"});
  // The locked album is reported: exit 1, the other albums whole.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("\u2588"), std::string::npos) << r.err;  // half blocks
  EXPECT_NE(r.err.find("登录成功: 演示用户"), std::string::npos) << r.err;
  const std::string marker = "QR code picture: ";
  const size_t at = r.err.find(marker);
  ASSERT_NE(at, std::string::npos) << r.err;
  const std::string picture =
      r.err.substr(at + marker.size(), r.err.find('\n', at) - at - marker.size());
  struct stat info {};
  EXPECT_NE(::stat(picture.c_str(), &info), 0) << "the picture is removed after the login";
  EXPECT_EQ(ListFiles(out.path() + "/10001/旅行风景").size(), 5u);
  EXPECT_EQ(ListFiles(out.path() + "/10001/家人朋友").size(), 3u);
  EXPECT_NE(ReadFile(out.path() + "/10001/下载失败清单.txt").find("locked by a password"),
            std::string::npos);
}

TEST_F(CliCurrent, CookiesFromEitherFileForm) {
  Start({});
  std::string header, netscape = "# Netscape HTTP Cookie File\n";
  for (const auto& [name, value] : sim_->issueSession("10002")) {
    header += name + "=" + value + "; ";
    netscape += (name == "p_skey" ? "#HttpOnly_" : "") +
                std::string(".qzone.qq.com\tTRUE\t/\tFALSE\t0\t") + name + "\t" + value + "\n";
  }
  // The file's name is bytes: one that is no UTF-8 is opened as given.
  for (const std::string& path : {Write("cookies.txt", netscape), Write("header.txt", header + "\n"),
                                  Write("c\xff\xfe.txt", header + "\n")}) {
    CommandResult r = Qzalbum({"albums", "10001", "--cookies", path});
    EXPECT_EQ(r.exitCode, 0) << path << r.err;
    EXPECT_EQ(LineCount(r.out), 4) << r.out;
    EXPECT_NE(r.out.find("家人朋友\t好友\t只给好友看\t3\ts03"), std::string::npos) << r.out;
  }
}

TEST_F(CliCurrent, StaleSessionIsExitOneWithTheReason) {
  Start({});
  CommandResult r = Qzalbum({"albums", "10001", "--cookies",
                             Write("stale.txt", "uin=o0000010002; p_skey=old; skey=@old")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("-3000"), std::string::npos) << r.err;
  CommandResult missing = Qzalbum({"albums", "10001", "--cookies", dir_.path() + "/none"});
  EXPECT_EQ(missing.exitCode, 1);
}

// The cookies file is read only when it is a regular file of at most 1 MiB:
// a device, a FIFO with no writer and a folder are refused at once (a
// blocking open or an endless read would meet the timeout), a larger file
// with the bound in the message, all before any request. A file of just
// 1 MiB still logs in.
TEST_F(CliCurrent, CookiesFileIsASmallRegularFile) {
  Start({});
  std::string header;
  for (const auto& [name, value] : sim_->issueSession("10002")) header += name + "=" + value + "; ";
  const std::string fifo = dir_.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string tooLarge = Write("large.txt", header + std::string(1024 * 1024, ' '));
  const struct {
    std::string path, why;
  } cases[] = {{"/dev/zero", "not a regular file"},
               {fifo, "not a regular file"},
               {dir_.path(), "not a regular file"},
               {tooLarge, "larger than 1 MiB"},
               {dir_.path() + "/none", "No such file or directory"}};
  for (const auto& c : cases) {
    const uint64_t before = sim_->stats().albumPages;
    CommandResult r = Qzalbum({"albums", "10001", "--cookies", c.path}, 20);
    EXPECT_EQ(r.exitCode, 1) << c.path;
    EXPECT_NE(r.err.find("qzalbum: cannot read the cookies file " + c.path + ": " + c.why),
              std::string::npos)
        << r.err;
    EXPECT_EQ(sim_->stats().albumPages, before) << c.path;
  }
  const std::string body = header + "\n";
  const std::string full = Write("full.txt", body + std::string(1024 * 1024 - body.size(), ' '));
  CommandResult r = Qzalbum({"albums", "10001", "--cookies", full});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(LineCount(r.out), 4) << r.out;
}

TEST_F(CliCurrent, DialectChoice) {
  Start({});
  EXPECT_EQ(Qzalbum({"albums", "10001", "--api", "modern"}).exitCode, 2);
  CommandResult classic = Qzalbum({"albums", "10001", "--api", "classic"});
  EXPECT_EQ(classic.exitCode, 0);
  EXPECT_EQ(LineCount(classic.out), 3);  // the classic list without a login
  EXPECT_EQ(Qzalbum({"albums", "10001", "--api", "classic", "--cookies", "x"}).exitCode, 2);
}

// The settings file's cookies ("~/" the home folder) log in where the
// dialect uses them and are left alone where it does not; --cookies typed
// with the classic dialect stays a usage error.
TEST_F(CliCurrent, SettingsFileCookiesApplyWhereTheDialectUsesThem) {
  Start({});
  std::string netscape = "# Netscape HTTP Cookie File\n";
  for (const auto& [name, value] : sim_->issueSession("10002"))
    netscape += ".qzone.qq.com\tTRUE\t/\tFALSE\t0\t" + name + "\t" + value + "\n";
  Write("cookies.txt", netscape);
  const std::string settings = Write("qzalbum.conf", "cookies = \"~/cookies.txt\"\n");
  const std::string home = "HOME=" + dir_.path();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    int lines;  // 4: the list of the logged-in viewer; 3: the classic list
  } cases[] = {
      {{"--settings", settings}, 0, 4},
      {{"--settings", settings, "--api", "classic"}, 0, 3},
      {{"--settings", settings, "--api", "classic", "--cookies", dir_.path() + "/cookies.txt"}, 2, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {BinaryPath("qzalbum"), "albums", "10001"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    argv.insert(argv.end(), {"--service", sim_->hostPort()});
    CommandResult r = RunCommand(argv, {"QZALBUM_API=", home}, "", 120);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.size() << r.err;
    EXPECT_EQ(LineCount(r.out), c.lines) << r.out;
  }
}

// A cookies.txt whose session cookies have expired is refused with what to
// do, before any request; no cookie value appears. One expired copy of a
// cookie beside a fresh one does not matter.
TEST_F(CliCurrent, ExpiredSessionCookiesAreNotUsed) {
  Start({});
  const auto session = sim_->issueSession("10002");
  struct Case {
    const char* name;
    long long uinExpiry, keyExpiry;
    bool freshCopies;  // a second, unexpired line of each
    int exitCode;
  } cases[] = {
      {"both expired", 1000000000, 1000000000, false, 1},
      {"key expired", 0, 1000000000, false, 1},
      {"expired, fresh copies follow", 1000000000, 1000000000, true, 0},
      {"expiring in 2100", 4102444800, 4102444800, false, 0},
  };
  for (const Case& c : cases) {
    std::string text = "# Netscape HTTP Cookie File\n";
    for (const auto& [name, value] : session) {
      const long long expiry = name == "uin" || name == "p_uin" ? c.uinExpiry : c.keyExpiry;
      text += ".qzone.qq.com\tTRUE\t/\tFALSE\t" + std::to_string(expiry) + "\t" + name + "\t" +
              value + "\n";
      if (c.freshCopies)
        text += ".qzone.qq.com\tTRUE\t/\tFALSE\t0\t" + name + "\t" + value + "\n";
    }
    CommandResult r = Qzalbum({"albums", "10001", "--cookies", Write("cookies.txt", text)});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << r.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(LineCount(r.out), 4) << c.name << r.out;
      continue;
    }
    EXPECT_NE(r.err.find("have expired: log in to qzone.qq.com in the browser, then export its "
                         "cookies again"),
              std::string::npos)
        << c.name << r.err;
    for (const auto& [name, value] : session)
      EXPECT_EQ(r.err.find(value), std::string::npos) << c.name << ": " << name << " shown";
  }
}

// Photo hosts that answer 200 with a page or an error text: listed, not
// saved, exit 1; a picture of no known format is still saved.
TEST_F(CliCurrent, TextAnswersAreListedNotSaved) {
  const std::string jpeg("\xFF\xD8\xFF\xD9", 4);
  const std::string binary("\x00\x01qzbin", 7);
  const struct {
    const char* title;
    std::string type, body;
    bool saved;
  } cases[] = {
      {"page", "text/html", "<html><body>访问受限</body></html>", false},
      {"page-as-jpeg", "image/jpeg", "\n<!doctype html><title>403</title>", false},
      {"json", "application/json", "{\"code\":-3000}", false},
      {"jpeg-as-text", "text/plain", jpeg, false},
      {"jpeg", "image/jpeg", jpeg, true},
      {"binary", "application/octet-stream", binary, true},
  };
  testing::CannedServer photos;
  for (const auto& c : cases) {
    photos.answer(std::string("/") + c.title,
                  {"HTTP/1.1 200 OK\r\nContent-Type: " + c.type + "\r\nContent-Length: " +
                   std::to_string(c.body.size()) + "\r\nConnection: close\r\n\r\n" + c.body});
  }
  ASSERT_TRUE(photos.start());
  SimAlbum album{"t1", "文本", "1", "", {}};
  for (const auto& c : cases) {
    SimPhoto photo;
    photo.title = c.title;
    photo.address = photos.address(std::string("/") + c.title);
    album.photos.push_back(photo);
  }
  SimOptions options;
  options.corpus.accounts.push_back({"10001", "x", {album}});
  sim_ = std::make_unique<SimServer>(std::move(options));
  ASSERT_TRUE(sim_->start());
  std::string header;
  for (const auto& [name, value] : sim_->issueSession("10002")) header += name + "=" + value + "; ";

  TempDir out;
  CommandResult r = Qzalbum(
      {"download", "10001", "--all", "--out", out.path(), "--cookies", Write("c.txt", header)});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string failures = ReadFile(out.path() + "/10001/下载失败清单.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string file = ReadFile(out.path() + "/10001/文本/" + c.title + ".JPG");
    EXPECT_EQ(file, c.saved ? c.body : "");
    EXPECT_EQ(failures.find("\t" + std::string(c.title) + "\t") != std::string::npos, !c.saved)
        << failures;
  }
  EXPECT_NE(failures.find("not a picture"), std::string::npos) << failures;
  EXPECT_EQ(ListFiles(out.path() + "/10001/文本").size(), 2u);
}

// Ctrl-C or SIGTERM while the QR code waits to be scanned: the login is
// given up, the picture and its private folder are gone, and the exit status
// is the interrupt's, as a shell reports it.
TEST_F(CliCurrent, InterruptDuringTheQrWaitRemovesThePicture) {
  SimOptions options;
  options.qrWaitPolls = 1 << 30;  // never scanned
  Start(std::move(options));
  const struct {
    int signal;
    int exitCode;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    TempDir tmp, output;
    testing::StartedCommand qzalbum(
        {BinaryPath("qzalbum"), "albums", "10001", "--login", "1", "--service", sim_->hostPort()},
        {"QZALBUM_API=", "TMPDIR=" + tmp.path()}, output.path());
    // The picture, once it is written.
    std::vector<std::string> files;
    for (int look = 0; look < 1200 && files.empty(); ++look) {
      files = ListFiles(tmp.path());
      if (files.empty()) ::usleep(50000);
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].substr(files[0].find('/')), "/qrcode.png");
    qzalbum.signal(c.signal);
    const CommandResult r = qzalbum.wait();
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find("qzalbum: login by QR code interrupted"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    struct stat info {};
    EXPECT_NE(::stat((tmp.path() + "/" + files[0].substr(0, files[0].find('/'))).c_str(), &info), 0)
        << "the private folder is left";
  }
}

// List answers larger than any page of the service: announced (200 MB) or
// streamed without a length. Each fails its list at once, with one request
// and the reason; the client reads no further than its bound.
TEST(CliCurrentBound, ListAnswersOverTheBoundFailTheList) {
  constexpr char kAlbums[] = "/proxy/domain/photo.qzone.qq.com/fcgi-bin/fcg_list_album_v3";
  constexpr char kPhotos[] = "/proxy/domain/photo.qzone.qq.com/fcgi-bin/cgi_list_photo";
  const std::string albumList =
      "{\"code\":0,\"data\":{\"albumsInUser\":1,\"albumListModeSort\":[{\"id\":\"b1\","
      "\"name\":\"big\",\"total\":3,\"priv\":1,\"allowAccess\":1}]}}";
  for (const char* big : {kAlbums, kPhotos}) {
    for (bool announced : {true, false}) {
      SCOPED_TRACE(std::string(big) + (announced ? " announced" : " streamed"));
      testing::RawService service;
      std::atomic<int> asked{0};
      std::atomic<uint64_t> sent{0};
      auto huge = [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        auto provide = [&sent](size_t, httplib::DataSink& sink) {
          static const std::string chunk = "{\"photoList\":[" + std::string(64 << 10, ' ');
          if (sent > (64u << 20) || !sink.write(chunk.data(), chunk.size())) return false;
          sent += chunk.size();
          return true;
        };
        if (announced) {
          res.set_content_provider(200u << 20, "application/json",
                                   [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                     return provide(offset, sink);
                                   });
        } else {
          res.set_chunked_content_provider("application/json", provide);
        }
      };
      service.onGet(big, huge);
      if (big == kPhotos) service.serveBytes(kAlbums, albumList);
      ASSERT_TRUE(service.start());
      TempDir dir;
      const std::string cookies = dir.path() + "/c.txt";
      std::ofstream(cookies) << "uin=o0000010002; p_skey=k; skey=@k\n";
      std::vector<std::string> args = {BinaryPath("qzalbum"), big == kAlbums ? "albums" : "download",
                                       "10001", "--cookies", cookies, "--service",
                                       service.hostPort()};
      if (big == kPhotos) args.insert(args.end(), {"--all", "--out", dir.path()});
      CommandResult r = RunCommand(args, {"QZALBUM_API="});
      EXPECT_EQ(r.exitCode, 1) << r.err;
      const std::string reported =
          r.err + (big == kPhotos ? ReadFile(dir.path() + "/10001/下载失败清单.txt") : "");
      EXPECT_NE(reported.find("larger than any list page"), std::string::npos) << reported;
      EXPECT_EQ(asked.load(), 1) << "an answer over the bound is not asked for again";
      EXPECT_LT(sent.load(), 24u << 20) << "read far past the bound";
    }
  }
}

}  // namespace
}  // namespace qz
