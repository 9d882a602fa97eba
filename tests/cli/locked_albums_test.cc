// qzalbum and albums locked by a password or a question, against the sim in
// today's dialect, as a friend (10002) of the sample account sees them:
// --answer by id or name opens them; a wrong or missing answer fails that
// album alone, named in the completion message, and the answer appears in
// no output, no file of the save folder and no settings.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/sim_server.h"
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

// hashlib.md5(text.encode()).hexdigest() of the answers used below.
constexpr char kPassword[] = "芝麻开门";
constexpr char kPasswordMd5[] = "4d3c272b7251e0787814cb5e8b20c421";
constexpr char kAnswer[] = "小明";
constexpr char kAnswerMd5[] = "4cf350692a4a3bb54d13daacfe8c683b";
constexpr char kWrong[] = "猜错的Xq7";
constexpr char kWrongMd5[] = "1d74bf568ac4fed58b9a9ae13a6d9393";

class LockedAlbums : public ::testing::Test {
 protected:
  void SetUp() override {
    SimOptions options;
    options.corpus = SampleCorpus();
    // s04 "私密相册" (priv 2, 2 photos) is the sample's; s05 asks a question.
    SimAlbum asking = options.corpus.accounts[0].albums[1];
    asking.id = "s05";
    asking.name = "问答相册";
    asking.priv = "5";
    options.corpus.accounts[0].albums.push_back(asking);
    options.locks["s04"] = {"", kPassword};
    options.locks["s05"] = {"我的小名是？", kAnswer};
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
    std::string header;
    for (const auto& [name, value] : sim_->issueSession("10002"))
      header += name + "=" + value + "; ";
    cookies_ = dir_.path() + "/cookies.txt";
    std::ofstream(cookies_) << header << "\n";
  }

  CommandResult Qzalbum(std::vector<std::string> args) {
    args.insert(args.begin(), BinaryPath("qzalbum"));
    for (const std::string& more :
         {std::string("--cookies"), cookies_, std::string("--service"), sim_->hostPort()})
      args.push_back(more);
    return RunCommand(args, {"QZALBUM_API=", "XDG_CONFIG_HOME=" + config_.path()});
  }

  /// Every byte the run left where someone could read it later.
  std::string EverythingWritten(const std::string& out) {
    std::string all;
    for (const std::string& folder : {out, config_.path()})
      for (const std::string& file : ListFiles(folder)) all += ReadFile(folder + "/" + file);
    return all;
  }

  std::unique_ptr<SimServer> sim_;
  TempDir dir_, config_;
  std::string cookies_;
};

TEST_F(LockedAlbums, RightAnswersByIdOrNameOpenThem) {
  TempDir out;
  CommandResult r =
      Qzalbum({"download", "10001", "--all", "--out", out.path(), "--answer",
               std::string("s04=") + kPassword, std::string("--answer=问答相册=") + kAnswer});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ListFiles(out.path() + "/10001/私密相册").size(), 2u);
  EXPECT_EQ(ListFiles(out.path() + "/10001/问答相册").size(), 3u);
  EXPECT_EQ(ListFiles(out.path() + "/10001/旅行风景").size(), 5u);
  // The lists of each locked album carry its question and the digest; no
  // other album's do.
  int asked = 0;
  for (const SimRequest& request : sim_->requests()) {
    const std::string& t = request.target;
    if (t.find("cgi_list_photo") == std::string::npos) continue;
    ++asked;
    if (t.find("topicId=s04&") != std::string::npos) {
      EXPECT_NE(t.find(std::string("&question=&answer=") + kPasswordMd5), std::string::npos) << t;
    } else if (t.find("topicId=s05&") != std::string::npos) {
      EXPECT_NE(t.find("&question=%E6%88%91%E7%9A%84%E5%B0%8F%E5%90%8D%E6%98%AF%EF%BC%9F&answer=" +
                       std::string(kAnswerMd5)),
                std::string::npos)
          << t;
    } else {
      EXPECT_EQ(t.find("answer="), std::string::npos) << t;
    }
  }
  EXPECT_EQ(asked, 5);
  for (const char* secret : {kPassword, kAnswer, kPasswordMd5, kAnswerMd5}) {
    EXPECT_EQ(r.err.find(secret), std::string::npos) << secret;
    EXPECT_EQ(EverythingWritten(out.path()).find(secret), std::string::npos) << secret;
  }
}

TEST_F(LockedAlbums, WrongOrMissingAnswerFailsThatAlbumAlone) {
  TempDir out;
  CommandResult r = Qzalbum({"download", "10001", "--all", "--out", out.path(), "--answer",
                             std::string("s04=") + kWrong});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(ListFiles(out.path() + "/10001/旅行风景").size(), 5u);
  EXPECT_EQ(ListFiles(out.path() + "/10001/家人朋友").size(), 3u);
  EXPECT_TRUE(ListFiles(out.path() + "/10001/私密相册").empty());
  EXPECT_TRUE(ListFiles(out.path() + "/10001/问答相册").empty());
  // The completion message names both, and says how to give an answer.
  EXPECT_NE(r.err.find("相册 [ 私密相册 ] 的密码不对"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("相册 [ 问答相册 ] 要回答问题,没有给出答案"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--answer s05=ANSWER"), std::string::npos) << r.err;
  // On stderr each is an album that failed, not a photo.
  EXPECT_NE(r.err.find("qzalbum: 1 album failed: photo list: wrong password or answer (album s04"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("qzalbum: 1 album failed: locked by a question, no answer given"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("photo failed"), std::string::npos) << r.err;
  const std::string list = ReadFile(out.path() + "/10001/下载失败清单.txt");
  EXPECT_NE(list.find("私密相册\t\t\tphoto list: wrong password or answer (album s04"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("问答相册\t\t\tlocked by a question, no answer given (album s05)"),
            std::string::npos)
      << list;
  for (const char* secret : {kWrong, kWrongMd5}) {
    EXPECT_EQ(r.err.find(secret), std::string::npos);
    EXPECT_EQ(r.out.find(secret), std::string::npos);
    EXPECT_EQ(EverythingWritten(out.path()).find(secret), std::string::npos);
  }
}

TEST_F(LockedAlbums, PhotosListingTakesTheAnswerToo) {
  CommandResult opened =
      Qzalbum({"photos", "10001", "--album", "s05", "--answer", std::string("s05=") + kAnswer});
  EXPECT_EQ(opened.exitCode, 0) << opened.err;
  EXPECT_EQ(std::count(opened.out.begin(), opened.out.end(), '\n'), 3) << opened.out;
  CommandResult locked = Qzalbum({"photos", "10001", "--album", "s05"});
  EXPECT_EQ(locked.exitCode, 1);
  EXPECT_NE(locked.err.find("--answer s05=ANSWER"), std::string::npos) << locked.err;
}

TEST_F(LockedAlbums, MalformedOrUnmatchedAnswers) {
  for (const char* value : {"s04", "=x", "s04="}) {
    CommandResult r = Qzalbum({"download", "10001", "--all", "--answer", value});
    EXPECT_EQ(r.exitCode, 2) << value;
    EXPECT_NE(r.err.find("--answer needs ALBUM=TEXT"), std::string::npos) << r.err;
  }
  CommandResult unknown =
      Qzalbum({"download", "10001", "--all", "--answer", std::string("没有这个=") + kWrong});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("no album with id or name \"没有这个\""), std::string::npos)
      << unknown.err;
  EXPECT_EQ(unknown.err.find(kWrong), std::string::npos);
  EXPECT_EQ(Qzalbum({"albums", "10001", "--answer", "s04=x"}).exitCode, 2);
}

}  // namespace
}  // namespace qz
