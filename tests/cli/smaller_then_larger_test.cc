// qzalbum when the list of largest pictures fails: the photos whose largest
// form was not known are saved at the best form listed, reported (failure
// list, stderr, exit 1), and a later run with a working list puts the larger
// form over exactly those files, under the same names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>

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

// Variant 14 of the sim: honest paging, no videos, no HTML bodies, and a
// floatview list that answers HTTP 403 with a firewall header.
constexpr uint64_t kFloatviewRefused = 14;

std::unique_ptr<SimServer> StartSim(uint64_t variant) {
  SimOptions options;
  options.corpus = SampleCorpus();
  options.variant = variant;
  auto sim = std::make_unique<SimServer>(std::move(options));
  if (!sim->start()) return nullptr;
  return sim;
}

struct Saved {
  std::string bytes;
  ino_t inode = 0;
};

// Every file under the account folder but the archive, by relative path.
std::map<std::string, Saved> SavedFiles(const std::string& account) {
  std::map<std::string, Saved> files;
  for (const std::string& name : ListFiles(account)) {
    if (name.find(".qzalbum") != std::string::npos || name == "下载失败清单.txt") continue;
    struct stat st {};
    ::stat((account + "/" + name).c_str(), &st);
    files[name] = {ReadFile(account + "/" + name), st.st_ino};
  }
  return files;
}

int Lines(const std::string& text, const std::string& containing) {
  int count = 0;
  for (size_t at = 0; (at = text.find(containing, at)) != std::string::npos; at += containing.size())
    ++count;
  return count;
}

bool IsJpeg(const std::string& bytes) { return bytes.compare(0, 2, "\xFF\xD8") == 0; }

CommandResult Download(SimServer& sim, const std::string& dir, const std::string& config) {
  std::string header;
  for (const auto& [name, value] : sim.issueSession("10001")) header += name + "=" + value + "; ";
  const std::string cookies = dir + "/cookies.txt";
  std::ofstream(cookies) << header << "\n";
  return RunCommand({BinaryPath("qzalbum"), "download", "10001", "--all", "--out", dir + "/out",
                     "--cookies", cookies, "--service", sim.hostPort()},
                    {"QZALBUM_API=", "XDG_CONFIG_HOME=" + config});
}

TEST(SmallerThenLarger, AFailedListIsReportedAndTheNextRunReplacesExactlyThoseFiles) {
  TempDir dir, config;
  const std::string out = dir.path() + "/out", account = out + "/10001";

  // Run 1: the largest pictures cannot be listed.
  std::unique_ptr<SimServer> refusing = StartSim(kFloatviewRefused);
  ASSERT_NE(refusing, nullptr);
  CommandResult first = Download(*refusing, dir.path(), config.path());
  EXPECT_EQ(first.exitCode, 1) << first.err;
  const std::string list = ReadFile(account + "/下载失败清单.txt");
  const int smaller = Lines(list, "saved at a smaller size");
  EXPECT_GT(smaller, 0) << list;
  EXPECT_NE(first.err.find(std::to_string(smaller) + " 张相片只取得较小的图片"), std::string::npos)
      << first.err;
  const std::map<std::string, Saved> before = SavedFiles(account);
  int small = 0;
  for (const auto& [name, file] : before) small += IsJpeg(file.bytes) ? 0 : 1;
  // The sim's small pictures are no JPEG: some photos were saved as those.
  EXPECT_GT(small, 0);
  EXPECT_LE(small, smaller);

  // Run 2: the list works; the smaller files are replaced in place.
  refusing.reset();
  std::unique_ptr<SimServer> working = StartSim(0);
  ASSERT_NE(working, nullptr);
  CommandResult second = Download(*working, dir.path(), config.path());
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.err.find(std::to_string(smaller) + " 张相片已换成原图"), std::string::npos)
      << second.err;
  const std::map<std::string, Saved> after = SavedFiles(account);
  ASSERT_EQ(after.size(), before.size());
  int replaced = 0;
  for (const auto& [name, file] : after) {
    ASSERT_TRUE(before.count(name)) << name << " is new";
    EXPECT_TRUE(IsJpeg(file.bytes)) << name;
    if (file.inode != before.at(name).inode) ++replaced;
    // The small pictures run 1 saved are among those replaced.
    if (!IsJpeg(before.at(name).bytes)) {
      EXPECT_NE(file.inode, before.at(name).inode) << name;
    }
  }
  EXPECT_EQ(replaced, smaller);

  // Run 3: nothing left to fetch.
  const size_t photosBefore = working->stats().photo;
  CommandResult third = Download(*working, dir.path(), config.path());
  EXPECT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(working->stats().photo, photosBefore);
}

}  // namespace
}  // namespace qz
