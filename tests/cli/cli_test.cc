// qzalbum albums / download as a user runs them: exit codes, output, files.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/sim_server.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BackgroundProcess;
using testing::BinaryPath;
using testing::CommandResult;
using testing::ListFiles;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;

class Cli : public ::testing::Test {
 protected:
  void StartSim(std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {BinaryPath("qzalbum-sim"), "--port", "0"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    sim_ = std::make_unique<BackgroundProcess>(argv);
    ASSERT_FALSE(sim_->firstLine().empty());
    service_ = "127.0.0.1:" + sim_->firstLine();
  }
  CommandResult Qzalbum(std::vector<std::string> args, std::vector<std::string> env = {},
                        const std::string& input = "") {
    args.insert(args.begin(), BinaryPath("qzalbum"));
    args.push_back("--service");
    args.push_back(service_);
    env.push_back("QZALBUM_API=classic");  // these are the classic dialect's cases
    return RunCommand(args, env, input);
  }

  std::unique_ptr<BackgroundProcess> sim_;
  std::string service_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST_F(Cli, AlbumsPrintsOneTabSeparatedLinePerAlbum) {
  StartSim();
  CommandResult r = Qzalbum({"albums", "10001"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> expected;
  const SimCorpus corpus = SampleCorpus();
  for (const SimAlbum& a : corpus.accounts[0].albums) {
    if (a.priv == "4") continue;  // friends only: needs a login
    std::string type = a.priv == "1" ? "公开" : a.priv == "2" ? "加密" : "";
    expected.push_back(a.name + "\t" + type + "\t" + a.desc + "\t" +
                       std::to_string(a.photos.size()) + "\t" + a.id);
  }
  EXPECT_EQ(Lines(r.out), expected);
}

TEST_F(Cli, DownloadAllSavesEveryPhoto) {
  StartSim();
  TempDir out;
  CommandResult r = Qzalbum({"download", "10001", "--all", "--out", out.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> got, want;
  const SimCorpus corpus = SampleCorpus();
  for (const std::string& f : ListFiles(out.path() + "/10001"))
    got.push_back(ReadFile(out.path() + "/10001/" + f));
  // Friends-only albums need a login; encrypted ones list no photos.
  for (const SimAlbum& a : corpus.accounts[0].albums)
    if (a.priv == "1")
      for (const SimPhoto& p : a.photos) want.push_back(SimPhotoBytes(p));
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_NE(r.err.find("下载完毕!"), std::string::npos) << r.err;
}

TEST_F(Cli, LoginUnlocksTheFriendsOnlyAlbum) {
  StartSim({"--captcha", "AB12"});
  CommandResult r =
      Qzalbum({"albums", "10001", "--login", "10001"}, {"QZALBUM_PASSWORD=qzalbum"}, "ab12\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("已登录"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\t好友\t"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("qzalbum\n"), std::string::npos);  // the password is never echoed

  CommandResult wrong =
      Qzalbum({"albums", "10001", "--login", "10001"}, {"QZALBUM_PASSWORD=wrong"}, "AB12\n");
  EXPECT_EQ(wrong.exitCode, 0) << wrong.err;
  EXPECT_NE(wrong.err.find("失败"), std::string::npos) << wrong.err;
  EXPECT_EQ(wrong.out.find("\t好友\t"), std::string::npos) << wrong.out;
}

TEST_F(Cli, UsageErrorsExitTwo) {
  StartSim();
  const std::vector<std::vector<std::string>> cases = {
      {"download", "10001"},                           // no selection
      {"download", "10001", "--all", "--album", "x"},  // both
      {"albums"},                                      // no number
      {"albums", "abc"},                               // not a number
      {"download", "10001", "--all", "--threads", "many"},
      {"download", "10001", "--all", "--names", "odd"},
      {"albums", "10001", "--bogus"},
  };
  for (const auto& args : cases) {
    CommandResult r = Qzalbum(args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
  }
}

TEST_F(Cli, FailedPhotosExitOneAndAreListed) {
  StartSim();
  TempDir out;
  std::string firstAlbum = SampleCorpus().accounts[0].albums[0].id;
  sim_.reset();
  StartSim({"--missing", firstAlbum + "/1"});
  CommandResult r = Qzalbum({"download", "10001", "--album", firstAlbum, "--out", out.path()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("有 1 张相片下载失败."), std::string::npos) << r.err;
  EXPECT_FALSE(ReadFile(out.path() + "/10001/下载失败清单.txt").empty());
}

TEST_F(Cli, UnknownAlbumIdFails) {
  StartSim();
  TempDir out;
  CommandResult r = Qzalbum({"download", "10001", "--album", "nope", "--out", out.path()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no album with id nope"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// A run into a full disk, on a small file system of its own (a tmpfs in a
// private mount namespace, which vanishes with the run; the files are
// looked at from inside). The run ends without retrying, every photo saved
// is whole, and every other one is counted; the message says the disk is
// full, and with no room for the list the failures are printed.
TEST_F(Cli, AFullDiskEndsPromptlyAndSaysSo) {
  if (RunCommand({"/usr/bin/unshare", "-rm", "true"}).exitCode != 0)
    GTEST_SKIP() << "no private mount namespace here";
  StartSim({"--generate", "1,40,20000"});
  TempDir dir;
  const std::string script =
      "d=$1; shift; mount -t tmpfs -o size=256k tmpfs \"$d\" || exit 9; \"$@\"; rc=$?; "
      "find \"$d\" -name '*.JPG' -exec stat -c 'size %s' {} +; exit $rc";
  CommandResult r = RunCommand(
      {"/usr/bin/unshare", "-rm", "sh", "-c", script, "sh", dir.path(), BinaryPath("qzalbum"),
       "download", "10001", "--all", "--out", dir.path(), "--service", service_},
      {"QZALBUM_API=classic"});
  ASSERT_NE(r.exitCode, 9) << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("磁盘已满,相片无法全部保存."), std::string::npos) << r.err;
  int saved = 0;
  for (const std::string& line : Lines(r.out)) {
    EXPECT_EQ(line, "size 20000") << "a photo saved short";
    ++saved;
  }
  EXPECT_GT(saved, 0);
  EXPECT_LT(saved, 40);
  const std::string counts =
      "photos: found 40, handled 40, failed " + std::to_string(40 - saved) + ", retries 0;";
  EXPECT_NE(r.err.find(counts), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qz
