// What the service sends that could drive a terminal (a title change, a
// screen clear, raw binary) or forge a row of tab-separated output: qzalbum
// run as a user runs it, against the sim and a hand-written service.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/sim_server.h"
#include "tests/badinput/raw_service.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BinaryPath;
using testing::CommandResult;
using testing::RunCommand;
using testing::TempDir;

constexpr char kAlbums[] = "/proxy/domain/photo.qzone.qq.com/fcgi-bin/fcg_list_album_v3";
constexpr char kPhotos[] = "/proxy/domain/photo.qzone.qq.com/fcgi-bin/cgi_list_photo";

/// A window-title change and a screen clear, around a word of text.
const std::string kEscapes = "\x1b]0;owned\x07\x1b[2J";

/// The bytes of out that would reach a terminal as a control: ESC, BEL, NUL
/// or the C1 CSI (UTF-8 or raw), each as "\xNN"; empty when none.
std::string ControlsIn(const std::string& out) {
  std::string found;
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    const bool c1 = c == 0xC2 && i + 1 < out.size() && (out[i + 1] & 0xE0) == 0x80;
    if (c == 0x1b || c == 0x07 || c == 0 || c1) found += "\\x" + std::to_string(c);
  }
  return found;
}

class TerminalOutput : public ::testing::Test {
 protected:
  CommandResult Qzalbum(const std::string& hostPort, std::vector<std::string> args) {
    args.insert(args.begin(), BinaryPath("qzalbum"));
    args.insert(args.end(), {"--service", hostPort});
    return RunCommand(args, {"QZALBUM_API="});
  }
  std::string Cookies(const std::string& text) {
    const std::string path = dir_.path() + "/cookies.txt";
    std::ofstream(path, std::ios::binary) << text << "\n";
    return path;
  }
  std::string SessionOf(SimServer& sim) {
    std::string header;
    for (const auto& [name, value] : sim.issueSession("10002")) header += name + "=" + value + "; ";
    return Cookies(header);
  }

  TempDir dir_;
};

TEST_F(TerminalOutput, QrPollAnswersAreShownWithoutTheirControls) {
  std::string binary = "\x89PNG\r\n\x1a\n" + kEscapes +
                       "\xC2\x9B"
                       "2J\x9b"
                       "2J";
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 7 % 256);
  const struct {
    const char* name;
    std::string answer, shown;
  } cases[] = {
      {"message", "ptuiCB('10','0','','0','" + kEscapes + "坏了', '')",
       "登录失败: ]0;owned[2J坏了"},
      {"binary", binary, "登录失败: \xEF\xBF\xBDPNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOptions options;
    options.corpus = SampleCorpus();
    options.qrWaitPolls = 0;
    options.qrAnswer = c.answer;
    SimServer sim(options);
    ASSERT_TRUE(sim.start());
    CommandResult r = Qzalbum(sim.hostPort(), {"albums", "10001", "--login", "1"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ControlsIn(r.err), "") << r.err;
    const size_t at = r.err.find(c.shown);
    ASSERT_NE(at, std::string::npos) << r.err;
    // However long the answer, it is quoted on one short line.
    EXPECT_LT(r.err.find('\n', at) - at, 1000u) << r.err;
  }
}

TEST_F(TerminalOutput, ListMessagesAreShownWithoutTheirControls) {
  const std::string refusal =
      "{\"code\":-5,\"message\":\"\\u001b]0;owned\\u0007\\u001b[2J\\u009b2J拒绝\",\"data\":{}}";
  const std::string albumList =
      "{\"code\":0,\"data\":{\"albumsInUser\":1,\"albumListModeSort\":[{\"id\":\"a1\","
      "\"name\":\"a\",\"total\":3,\"priv\":1,\"allowAccess\":1}]}}";
  // A refused album list shows the service's code and message; a refused
  // photo list its code.
  const struct {
    const char* refused;
    const char* shown;
  } cases[] = {{kAlbums, "service code -5: \"]0;owned[2J2J拒绝\""}, {kPhotos, "service code -5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    const bool albums = c.refused == std::string(kAlbums);
    testing::RawService service;
    service.serveBytes(c.refused, refusal);
    if (!albums) service.serveBytes(kAlbums, albumList);
    ASSERT_TRUE(service.start());
    const std::string cookies = Cookies("uin=o0000010002; p_skey=k; skey=@k");
    CommandResult r = albums
                          ? Qzalbum(service.hostPort(), {"albums", "10001", "--cookies", cookies})
                          : Qzalbum(service.hostPort(),
                                    {"photos", "10001", "--album", "a1", "--cookies", cookies});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ControlsIn(r.err), "") << r.err;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
  }
}

// Names with tabs and line breaks: one escaped line per album and photo, so
// that no part of a name can pose as a row; titles with escape sequences
// reach neither stdout nor stderr with them.
TEST_F(TerminalOutput, NamesCannotForgeRowsOrDriveTheTerminal) {
  const std::string forged = "a\tfake\n99\tx\\y\r";
  SimAlbum album{"t1", forged, "1", "d" + kEscapes, {}};
  for (const std::string& title : {forged, "p" + kEscapes}) {
    SimPhoto photo;
    photo.title = title;
    photo.bytes = std::make_shared<const std::string>("\xFF\xD8\xFF\xD9" + title);
    album.photos.push_back(photo);
  }
  SimOptions options;
  options.corpus.accounts.push_back({"10001", "x", {album}});
  SimServer sim(options);
  ASSERT_TRUE(sim.start());
  const std::string cookies = SessionOf(sim);
  const std::string escaped = "a\\tfake\\n99\\tx\\\\y\\r";

  CommandResult albums = Qzalbum(sim.hostPort(), {"albums", "10001", "--cookies", cookies});
  EXPECT_EQ(albums.exitCode, 0) << albums.err;
  EXPECT_EQ(albums.out, escaped + "\t公开\td]0;owned[2J\t2\tt1\n");

  CommandResult photos =
      Qzalbum(sim.hostPort(), {"photos", "10001", "--album", "t1", "--cookies", cookies});
  EXPECT_EQ(photos.exitCode, 0) << photos.err;
  EXPECT_EQ(std::count(photos.out.begin(), photos.out.end(), '\n'), 2) << photos.out;
  EXPECT_EQ(photos.out.rfind(escaped + "\thttp", 0), 0u) << photos.out;
  EXPECT_NE(photos.out.find("\np]0;owned[2J\thttp"), std::string::npos) << photos.out;

  TempDir out;
  CommandResult plan = Qzalbum(sim.hostPort(), {"download", "10001", "--all", "--dry-run", "--out",
                                                out.path(), "--cookies", cookies});
  EXPECT_EQ(plan.exitCode, 0) << plan.err;
  EXPECT_EQ(std::count(plan.out.begin(), plan.out.end(), '\n'), 2) << plan.out;
  EXPECT_EQ(ControlsIn(plan.out + plan.err), "") << plan.out << plan.err;
  for (const std::string& line : {"\t" + escaped + "\thttp", std::string("\tp]0;owned[2J\thttp")})
    EXPECT_NE(plan.out.find(line), std::string::npos) << plan.out;

  CommandResult run = Qzalbum(sim.hostPort(), {"download", "10001", "--all", "--verbose", "--out",
                                               out.path(), "--cookies", cookies});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ControlsIn(run.err), "") << run.err;
  EXPECT_NE(run.err.find("saved "), std::string::npos) << run.err;
  for (const CommandResult* r : {&albums, &photos}) EXPECT_EQ(ControlsIn(r->out + r->err), "");
}

}  // namespace
}  // namespace qz
