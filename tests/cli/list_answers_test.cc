// The exit status of albums and download --all for each kind of album-list
// answer, in both dialects: an answer that is no album list fails (exit 1,
// with the reason); a well-formed list of no album is all done (exit 0).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <future>
#include <map>

#include "tests/badinput/raw_service.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BinaryPath;
using testing::CommandResult;
using testing::RawService;
using testing::RunCommand;
using testing::TempDir;

constexpr char kNoAlbumList[] = "the album list answer is no album list";
constexpr char kNoCurrentList[] = "the service's answer is no album list";
constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n";

struct ListCase {
  const char* name;
  bool classic;
  std::string answer;  // the album list's whole body
  int exitCode;        // of albums and of download --all alike
  const char* reason;  // on stderr when the exit is 1
};

TEST(ListAnswers, NoAlbumListFailsAndNoAlbumsIsDone) {
  const std::vector<ListCase> cases = {
      {"classic: a page", true, "<html><body>busy, come back later</body></html>", 1,
       kNoAlbumList},
      {"classic: empty", true, "", 1, kNoAlbumList},
      {"classic: no albums", true, std::string(kXmlHead) + "<data>\n</data>\n", 0, ""},
      {"classic: no albums, empty root", true, std::string(kXmlHead) + "<data/>\n", 0, ""},
      {"current: data an array", false, R"({"code":0,"data":[1,2]})", 1, kNoCurrentList},
      {"current: no data", false, R"({"code":0})", 1, kNoCurrentList},
      {"current: data without a list", false,
       R"({"code":0,"data":{"albumsInUser":3,"classList":[]}})", 1, kNoCurrentList},
      {"current: a list that is no array", false, R"({"code":0,"data":{"albumListModeSort":{}}})",
       1, kNoCurrentList},
      {"current: no albums", false,
       R"({"code":0,"data":{"albumsInUser":0,"albumListModeSort":[]}})", 0, ""},
      {"current: no albums, count only", false, R"({"code":0,"data":{"albumsInUser":0}})", 0, ""},
      {"current: no albums in classes", false,
       R"(shine0_Callback({"code":0,"data":{"albumListModeClass":[]}});)", 0, ""},
  };
  // One account per case, on one server speaking both dialects.
  std::map<std::string, std::string> current;
  RawService service;
  service.serveSelfRoute();
  for (size_t k = 0; k < cases.size(); ++k) {
    const std::string account = std::to_string(20001 + k);
    if (cases[k].classic) {
      service.serveBytes("/" + account + "/16", cases[k].answer);
    } else {
      current[account] = cases[k].answer;
    }
  }
  service.onGet(".*/fcg_list_album_v3", [&current](const httplib::Request& req,
                                                   httplib::Response& res) {
    res.set_content(current[req.get_param_value("hostUin")], "application/json");
  });
  ASSERT_TRUE(service.start());
  TempDir dir;
  const std::string cookies = dir.path() + "/c.txt";
  std::ofstream(cookies) << "uin=o0000010002; p_skey=k; skey=@k\n";

  struct Run {
    std::string out;  // download's --out; empty for albums
    std::future<CommandResult> result;
  };
  std::vector<Run> runs;
  for (size_t k = 0; k < cases.size(); ++k) {
    const std::string account = std::to_string(20001 + k);
    for (bool download : {false, true}) {
      std::vector<std::string> args = {BinaryPath("qzalbum"), download ? "download" : "albums",
                                       account, "--service", service.hostPort()};
      Run run;
      if (download) {
        run.out = dir.path() + "/out" + account;
        args.insert(args.end(), {"--all", "--out", run.out});
      }
      if (!cases[k].classic) args.insert(args.end(), {"--cookies", cookies});
      const std::vector<std::string> env = {cases[k].classic ? "QZALBUM_API=classic"
                                                             : "QZALBUM_API="};
      run.result = std::async(std::launch::async, [args, env] { return RunCommand(args, env); });
      runs.push_back(std::move(run));
    }
  }
  for (size_t k = 0; k < cases.size(); ++k) {
    const ListCase& c = cases[k];
    for (int d = 0; d < 2; ++d) {
      SCOPED_TRACE(std::string(c.name) + (d == 1 ? ", download --all" : ", albums"));
      Run& run = runs[2 * k + d];
      const CommandResult r = run.result.get();
      EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
      EXPECT_EQ(r.out, "");  // no album rows, in either case
      if (c.exitCode == 1) {
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
      }
      if (c.exitCode == 0 && d == 1) {
        EXPECT_NE(r.err.find("has no albums: nothing to download"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("请先选择"), std::string::npos) << r.err;  // no selection box
      }
      // Nothing listed, nothing to save: the save folder is not even made.
      struct stat info {};
      if (d == 1) {
        EXPECT_NE(::stat(run.out.c_str(), &info), 0);
      }
    }
  }
}

}  // namespace
}  // namespace qz
