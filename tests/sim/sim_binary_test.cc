// The qzalbum-sim binary: port alone on line 1, serving until SIGTERM, the
// statistics on stderr, usage errors, and --export.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/sim/sim_test_util.h"

// POSIX leaves the declaration of environ to the program; posix_spawn takes the child's
// environment as an argument, and this passes on the test's own.
extern char** environ;

namespace qz {
namespace {

// Falls back to the current folder when QZ_BIN_DIR is unset. posix_spawn, unlike posix_spawnp,
// does not search PATH, so the result has to be a usable path.
std::string SimBinary() {
  const char* dir = std::getenv("QZ_BIN_DIR");
  return std::string(dir ? dir : ".") + "/qzalbum-sim";
}

// A file that cannot be opened reads as "", so a missing file shows up in the callers as a failed
// comparison or search, not as an error of its own.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A started qzalbum-sim with stdout on a pipe and stderr in a file.
struct Child {
  // Above 0 only while there is a child not yet waited for; the destructor relies on this.
  pid_t pid = -1;
  FILE* out = nullptr;
  // The file stays until the destructor removes it, so that stderr can be read after the child has
  // exited.
  std::string errPath;

  bool spawn(std::vector<std::string> args) {
    char errTemplate[] = "/tmp/qzsim-stderr-XXXXXX";
    const int errFd = mkstemp(errTemplate);
    errPath = errTemplate;
    int pipeFds[2];
    if (errFd < 0 || pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: the pipe's write end becomes
    // stdout, the temp file becomes stderr, and then the unused read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The program's path must go in before the pointers below are taken: inserting at the front
    // moves the strings and can reallocate the vector, which would leave earlier pointers
    // dangling.
    args.insert(args.begin(), SimBinary());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool ok = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy of the write end. If this one stayed open, the pipe would never
    // reach its end, and firstLine() would block on a child that exits without printing.
    close(pipeFds[1]);
    close(errFd);
    out = fdopen(pipeFds[0], "r");
    return ok;
  }

  // Blocks until a newline, the end of the output or 63 characters, whichever comes first. A
  // longer line comes back cut and without its newline; no output at all gives "".
  std::string firstLine() {
    char line[64] = {};
    return std::fgets(line, sizeof line, out) ? line : "";
  }

  // Gives the exit code, or -1 for a child ended by a signal. Expecting 0 after SIGTERM therefore
  // also checks that the binary handles the signal and exits by itself. Clearing pid keeps the
  // destructor from signalling a number the system may have given to another process.
  int wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A failed ASSERT returns from the test with the server still running. It is killed and then
  // waited for, so that neither a process nor a zombie is left behind.
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out) fclose(out);
    std::remove(errPath.c_str());
  }
};

TEST(SimBinary, PrintsPortThenServesUntilSigterm) {
  Child child;
  ASSERT_TRUE(child.spawn({"--port", "0", "--stats", "--fault", "photo:500=100"}));
  const std::string line = child.firstLine();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  const int port = std::atoi(line.c_str());
  ASSERT_GT(port, 0);
  // atoi stops at the first character that is no digit, so "4000 ready" would pass the check
  // above; printing the number back and comparing whole lines refuses it.
  EXPECT_EQ(line, std::to_string(port) + "\n");  // the port alone
  const auto route = testing::RawGet(port, "/GetRoute?UIN=10001");
  EXPECT_EQ(testing::StatusOf(route), 200);
  EXPECT_NE(testing::BodyOf(route).find("<p>127.0.0.1:" + std::to_string(port) + "</p>"),
            std::string::npos);
  EXPECT_EQ(testing::StatusOf(testing::RawGet(port, "/photo/s01/1.jpg")), 500);
  kill(child.pid, SIGTERM);
  EXPECT_EQ(child.wait(), 0);
  // Read only after wait(), when the child can write nothing more.
  const std::string stats = ReadFile(child.errPath);
  EXPECT_NE(stats.find("route 1\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("fault 500 1\n"), std::string::npos) << stats;
}

// --describe names a variant's picks; --stats names them too, with what
// the client sent amiss, so that a failing run says which variant it met.
TEST(SimBinary, VariantDescribedAndStrictMissesInStats) {
  Child describe;
  ASSERT_TRUE(describe.spawn({"--variant", "7", "--describe"}));
  const std::string line = describe.firstLine();
  EXPECT_EQ(describe.wait(), 0);
  EXPECT_EQ(line.compare(0, 11, "variant 7: "), 0) << line;
  EXPECT_NE(line.find("flags "), std::string::npos) << line;

  Child child;
  ASSERT_TRUE(child.spawn({"--port", "0", "--variant", "7", "--stats"}));
  const int port = std::atoi(child.firstLine().c_str());
  ASSERT_GT(port, 0);
  // Every parameter, but no cookies and no Referer.
  testing::RawGet(port,
                  "/proxy/domain/photo.qzone.qq.com/fcgi-bin/fcg_list_album_v3?g_tk=5381"
                  "&hostUin=10001&uin=10001&appid=4&inCharset=utf-8&outCharset=utf-8"
                  "&source=qzone&plat=qzone&format=json&mode=2&sortOrder=1&pageStart=0"
                  "&pageNum=100");
  kill(child.pid, SIGTERM);
  EXPECT_EQ(child.wait(), 0);
  const std::string stats = ReadFile(child.errPath);
  // The statistics must open with the very line that --describe printed for the same variant.
  // Comparing line.size() characters also holds if firstLine() cut the line.
  EXPECT_EQ(stats.compare(0, line.size(), line), 0) << stats;
  // Three misses: the cookies uin and p_skey, and the Referer.
  EXPECT_NE(stats.find("strict-failures 3\n"), std::string::npos) << stats;
  for (const char* miss : {"strict fcg_list_album_v3: cookie: uin missing\n",
                           "strict fcg_list_album_v3: cookie: p_skey missing\n",
                           "strict fcg_list_album_v3: referer: '', wanted "
                           "https://user.qzone.qq.com/10001\n"}) {
    EXPECT_NE(stats.find(miss), std::string::npos) << miss << stats;
  }
}

TEST(SimBinary, UsageErrorsExitWith2) {
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"--port"},
                                             {"--fault", "photo:nope=1"},
                                             {"--generate", "1,2"},
                                             {"--variant", "x"}}) {
    Child child;
    ASSERT_TRUE(child.spawn(args));
    // spawn() takes its arguments by value, so args[0] is still the option under test and not the
    // program's path put in front of it.
    EXPECT_EQ(child.wait(), 2) << args[0];
    EXPECT_NE(ReadFile(child.errPath).find("usage:"), std::string::npos);
  }
}

TEST(SimBinary, ExportWritesTheGeneratedPhotos) {
  char dir[] = "/tmp/qzsim-binexport-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  Child child;
  ASSERT_TRUE(child.spawn({"--generate", "2,3,9000", "--seed", "5", "--export", dir}));
  EXPECT_EQ(child.wait(), 0);
  // The same numbers as on the command line above: "2,3,9000" is albums, photos per album and
  // bytes per photo, with seed 5. The corpus built here must match, byte for byte, what the binary
  // wrote from its own.
  GenerateSpec want;
  want.albums = 2;
  want.photosPerAlbum = 3;
  want.photoBytes = 9000;
  want.seed = 5;
  const SimCorpus corpus = GenerateCorpus(want);
  for (const SimAlbum& album : corpus.accounts[0].albums) {
    for (size_t i = 0; i < album.photos.size(); ++i) {
      // File names count from 1 and the vector from 0: photos[0] is 1.jpg.
      const std::string path =
          std::string(dir) + "/" + album.id + "/" + std::to_string(i + 1) + ".jpg";
      EXPECT_EQ(ReadFile(path), SimPhotoBytes(album.photos[i])) << path;
      std::remove(path.c_str());
    }
    // rmdir removes only an empty folder, so the photos have to go first.
    rmdir((std::string(dir) + "/" + album.id).c_str());
  }
  rmdir(dir);
}

}  // namespace
}  // namespace qz
