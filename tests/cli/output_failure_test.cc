// Listings whose output cannot be written: a full device or file system
// ends the command with status 1 and the reason, never a false success;
// a reader that went away ends it quietly. qzalbum run as a user runs it,
// its stdout redirected by a shell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/sim_server.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BackgroundProcess;
using testing::BinaryPath;
using testing::CommandResult;
using testing::RunCommand;
using testing::TempDir;

constexpr char kFailed[] = "qzalbum: cannot write the output: No space left on device\n";

/// A corpus whose photo list (some 200 KB) fills any pipe's buffer.
GenerateSpec Corpus() {
  GenerateSpec want;
  want.albums = 2;
  want.photosPerAlbum = 2000;
  want.photoBytes = 100;
  return want;
}

class OutputFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    const GenerateSpec want = Corpus();
    sim_ = std::make_unique<BackgroundProcess>(std::vector<std::string>{
        BinaryPath("qzalbum-sim"), "--port", "0", "--generate",
        std::to_string(want.albums) + "," + std::to_string(want.photosPerAlbum) + "," +
            std::to_string(want.photoBytes)});
    ASSERT_FALSE(sim_->firstLine().empty());
    album_ = GenerateCorpus(want).accounts[0].albums[0].id;
  }

  /// Every listing command, as arguments after the program.
  std::vector<std::vector<std::string>> Listings() const {
    return {{"albums", "10001"},
            {"albums", "10001", "--json"},
            {"photos", "10001", "--album", album_},
            {"photos", "10001", "--album", album_, "--json"},
            {"download", "10001", "--all", "--dry-run", "--out", dir_.path()}};
  }

  /// Runs script by sh with the qzalbum command line as "$@".
  CommandResult Shell(const std::string& script, const std::vector<std::string>& listing,
                      const std::vector<std::string>& before = {"/bin/sh", "-c"}) {
    std::vector<std::string> argv = before;
    argv.insert(argv.end(), {script, "sh", BinaryPath("qzalbum")});
    argv.insert(argv.end(), listing.begin(), listing.end());
    argv.insert(argv.end(), {"--service", "127.0.0.1:" + sim_->firstLine()});
    return RunCommand(argv, {"QZALBUM_API=classic"});
  }

  static std::string Name(const std::vector<std::string>& listing) {
    std::string name;
    for (const std::string& arg : listing) name += arg + " ";
    return name;
  }

  std::unique_ptr<BackgroundProcess> sim_;
  std::string album_;
  TempDir dir_;
};

TEST_F(OutputFailure, FullDeviceFailsWithTheReason) {
  for (const auto& listing : Listings()) {
    SCOPED_TRACE(Name(listing));
    // The same command into a file with room: the fixture itself works.
    const CommandResult fine = Shell("exec \"$@\" > " + dir_.path() + "/out", listing);
    EXPECT_EQ(fine.exitCode, 0) << fine.err;
    const CommandResult full = Shell("exec \"$@\" > /dev/full", listing);
    EXPECT_EQ(full.exitCode, 1) << full.err;
    EXPECT_NE(full.err.find(kFailed), std::string::npos) << full.err;
  }
}

// A small file system, full, or with room for the start of a photo list
// only (the listing starts and then fails).
TEST_F(OutputFailure, FullFileSystemFailsWithTheReason) {
  if (RunCommand({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", "mount -t tmpfs none " + dir_.path()})
          .exitCode != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here (unshare -rm and mount are refused)";
  const std::string mount = "mount -t tmpfs -o size=64k none " + dir_.path() + " || exit 99; ";
  const std::string full = "cat /dev/zero > " + dir_.path() + "/fill 2> /dev/null; ";
  const std::string roomFor8k = "head -c 57344 /dev/zero > " + dir_.path() + "/fill; ";
  for (const auto& listing : Listings()) {
    for (const std::string& fill : {full, roomFor8k}) {
      if (fill == roomFor8k && listing[0] != "photos") continue;  // the others fit in 8 KB
      SCOPED_TRACE(Name(listing) + (fill == full ? "(full)" : "(8 KB free)"));
      const CommandResult r = Shell(mount + fill + "exec \"$@\" > " + dir_.path() + "/out", listing,
                                    {"/usr/bin/unshare", "-rm", "/bin/sh", "-c"});
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find(kFailed), std::string::npos) << r.err;
    }
  }
}

// A reader that stops early (head, a closed pipe) ends the listing without a
// message: by SIGPIPE, or with status 1 where SIGPIPE is ignored.
TEST_F(OutputFailure, ClosedPipeEndsQuietly) {
  const struct {
    const char* name;
    std::string script;
    int status;
  } cases[] = {
      {"SIGPIPE", "\"$@\" | head -c 10 > /dev/null", 141},
      {"SIGPIPE ignored", "trap '' PIPE; \"$@\" | head -c 10 > /dev/null", 1},
  };
  const std::vector<std::string> listing = {"photos", "10001", "--album", album_};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // bash tells the status of the pipeline's first command.
    const CommandResult r =
        Shell(std::string(c.script) + "; exit \"${PIPESTATUS[0]}\"", listing, {"/bin/bash", "-c"});
    EXPECT_EQ(r.exitCode, c.status) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace qz
