// qzalbum albums / download as a user runs them: exit codes, output, files.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>

#include "ui/engine_requests.h"
#include "sim/sim_server.h"
#include "tests/badinput/raw_service.h"
#include "tests/support/python_json.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BackgroundProcess;
using testing::BinaryPath;
using testing::CommandResult;
using testing::Hex;
using testing::ListFiles;
using testing::ParsedByPython;
using testing::RawService;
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
                        const std::string& input = "", int timeoutSeconds = 120) {
    args.insert(args.begin(), BinaryPath("qzalbum"));
    args.push_back("--service");
    args.push_back(service_);
    env.push_back("QZALBUM_API=classic");  // these are the classic dialect's cases
    return RunCommand(args, env, input, timeoutSeconds);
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
    if (f.ends_with(".JPG")) got.push_back(ReadFile(out.path() + "/10001/" + f));
  // Friends-only albums need a login; encrypted ones list no photos.
  for (const SimAlbum& a : corpus.accounts[0].albums)
    if (a.priv == "1")
      for (const SimPhoto& p : a.photos) want.push_back(SimPhotoBytes(p));
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_NE(r.err.find("下载完毕!"), std::string::npos) << r.err;
}

// Names in dir as the file system holds them ("." and ".." left out), sorted.
std::vector<std::string> RawNames(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A save folder is the bytes given, whatever their encoding: from --out, and
// from a settings file found through a folder whose name is no UTF-8.
TEST_F(Cli, SaveFoldersAreTheBytesGiven) {
  StartSim();
  TempDir parent;
  size_t publicPhotos = 0;
  const SimCorpus corpus = SampleCorpus();
  for (const SimAlbum& a : corpus.accounts[0].albums)
    if (a.priv == "1") publicPhotos += a.photos.size();
  ASSERT_GT(publicPhotos, 0u);
  // Invalid bytes, an overlong "/" (no separator), a character cut short.
  std::vector<std::string> names = {"\xff\xfe", "x\xc0\xafy", "相册\xe7\x9b"};
  for (const std::string& name : names) {
    SCOPED_TRACE(Hex(name));
    CommandResult r = Qzalbum({"download", "10001", "--all", "--out", parent.path() + "/" + name});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t saved = 0;
    for (const std::string& f : ListFiles(parent.path() + "/" + name + "/10001"))
      saved += f.ends_with(".JPG");
    EXPECT_EQ(saved, publicPhotos);
  }
  const std::string config = parent.path() + "/cfg\xfe";
  ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((config + "/qzalbum").c_str(), 0700), 0);
  std::ofstream(config + "/qzalbum/qzalbum.conf") << "out = " << parent.path() << "/set\xff\n";
  CommandResult r = Qzalbum({"download", "10001", "--all"}, {"XDG_CONFIG_HOME=" + config});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(RawNames(parent.path() + "/set\xff"), std::vector<std::string>{"10001"});

  names.insert(names.end(), {"cfg\xfe", "set\xff"});
  std::sort(names.begin(), names.end());
  EXPECT_EQ(RawNames(parent.path()), names);  // no "?" in their place, nothing else
}

TEST_F(Cli, LoginUnlocksTheFriendsOnlyAlbum) {
  StartSim({"--captcha", "AB12"});
  CommandResult r =
      Qzalbum({"albums", "10001", "--login", "10001"}, {"QZALBUM_PASSWORD=qzalbum"}, "ab12\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("已登录"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\t好友\t"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("qzalbum\n"), std::string::npos);  // the password is never echoed

  // A failed login stops the command: no list without the friends-only album.
  CommandResult wrong =
      Qzalbum({"albums", "10001", "--login", "10001"}, {"QZALBUM_PASSWORD=wrong"}, "AB12\n");
  EXPECT_EQ(wrong.exitCode, 1) << wrong.err;
  EXPECT_NE(wrong.err.find("login failed"), std::string::npos) << wrong.err;
  EXPECT_EQ(wrong.out, "");
}

// One command line per row: its arguments (SERVICE stands for the running
// qzalbum-sim), environment, input, the exit status, and a fragment of what
// it prints (stdout and stderr together).
struct CliCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string input;
  int exitCode;
  std::string fragment;
};

constexpr char kClosedPort[] = "127.0.0.1:9";  // nothing listens on the discard port

enum class Order { kTogether, kOneByOne };

/// Runs the rows, each its own process, at the same time unless told
/// otherwise (logins: the service's verification code is good for one
/// attempt), and checks each.
void RunCases(const std::vector<CliCase>& cases, const std::string& service,
              bool appendService = true, Order order = Order::kTogether) {
  std::vector<std::future<CommandResult>> runs;
  for (const CliCase& c : cases) {
    std::vector<std::string> argv = {BinaryPath("qzalbum")};
    for (std::string arg : c.args) {
      const size_t at = arg.find("SERVICE");
      if (at != std::string::npos) arg.replace(at, 7, service);
      argv.push_back(arg);
    }
    if (appendService) {
      argv.push_back("--service");
      argv.push_back(service);
    }
    std::vector<std::string> env = c.env;
    env.push_back("QZALBUM_API=classic");  // the classic dialect's cases
    runs.push_back(
        std::async(std::launch::async, [argv, env, &c] { return RunCommand(argv, env, c.input); }));
    if (order == Order::kOneByOne) runs.back().wait();
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const CliCase& c = cases[i];
    SCOPED_TRACE(c.name);
    CommandResult r = runs[i].get();
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE((r.out + r.err).find(c.fragment), std::string::npos) << r.out << r.err;
  }
}

TEST_F(Cli, UsageErrorsExitTwo) {
  StartSim();
  const std::string bound = "from 1 to " + std::to_string(kThreadCountBound);
  RunCases(
      {
          {"no selection", {"download", "10001"}, {}, "", 2, "download needs --all or --album"},
          {"both selections", {"download", "10001", "--all", "--album", "x"}, {}, "", 2, "usage:"},
          {"no number", {"albums"}, {}, "", 2, "a QQ number is needed"},
          {"not a number", {"albums", "abc"}, {}, "", 2, "a QQ number is needed"},
          {"threads not a number",
           {"download", "10001", "--all", "--threads", "many"},
           {},
           "",
           2,
           bound},
          {"names outside choices",
           {"download", "10001", "--all", "--names", "odd"},
           {},
           "",
           2,
           "--names is one of title|random"},
          {"unknown option", {"albums", "10001", "--bogus"}, {}, "", 2, "unknown option --bogus"},
          // Thread count: a bound instead of bad_alloc or 100 000 threads.
          {"threads past int",
           {"download", "10001", "--all", "--threads", "99999999999"},
           {},
           "",
           2,
           bound},
          {"threads 100000",
           {"download", "10001", "--all", "--threads", "100000"},
           {},
           "",
           2,
           bound},
          {"threads 0", {"download", "10001", "--all", "--threads", "0"}, {}, "", 2, bound},
          {"threads 65", {"download", "10001", "--all", "--threads", "65"}, {}, "", 2, bound},
          // Options: typos never open the window.
          {"unknown subcommand", {"downlaod", "10001"}, {}, "", 2, "unknown subcommand 'downlaod'"},
          {"option of another subcommand",
           {"albums", "10001", "--threads", "4"},
           {},
           "",
           2,
           "--threads is not an option of albums"},
          {"headless option, no subcommand", {"--all"}, {}, "", 2, "--all needs a subcommand"},
          {"quiet and verbose", {"albums", "10001", "-q", "-v"}, {}, "", 2, "exclude each other"},
          {"window without a display",
           {},
           {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
           "",
           2,
           "no display to open the window on"},
          {"window on a display that is not there",
           {},
           {"DISPLAY=:9999", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"},
           "",
           2,
           "cannot open the window"},
      },
      service_);
}

TEST_F(Cli, HelpVersionAndOptionPlacement) {
  StartSim();
  RunCases(
      {
          {"help", {"--help"}, {}, "", 0, "qzalbum download QQ (--all | --album ID ...)"},
          {"short help", {"-h"}, {}, "", 0, "--proxy URL"},
          {"help of a subcommand",
           {"download", "--help"},
           {},
           "",
           0,
           "1 to " + std::to_string(kThreadCountBound) + " (default 20)"},
          {"help after the operand", {"albums", "10001", "-h"}, {}, "", 0, "usage: qzalbum albums"},
          {"version", {"--version"}, {}, "", 0, "qzalbum 2.0.0"},
          {"option before the subcommand",
           {"--service", "SERVICE", "albums", "10001"},
           {},
           "",
           0,
           "\t公开\t"},
          {"joined value", {"albums", "--service=SERVICE", "10001"}, {}, "", 0, "\t公开\t"},
      },
      service_, false);
  CommandResult sim = RunCommand({BinaryPath("qzalbum-sim"), "--help"});
  EXPECT_EQ(sim.exitCode, 0) << sim.err;
  EXPECT_NE(sim.out.find("--fault KIND:FAULT=PCT"), std::string::npos) << sim.out;
  EXPECT_EQ(RunCommand({BinaryPath("qzalbum-sim"), "--bogus"}).exitCode, 2);
}

TEST_F(Cli, FailuresExitOneAndSayWhy) {
  StartSim({"--captcha", "AB12"});
  const std::vector<std::string> user = {"QZALBUM_PASSWORD=qzalbum"};
  RunCases(
      {
          {"wrong password",
           {"albums", "10001", "--login", "10001"},
           {"QZALBUM_PASSWORD=x"},
           "AB12\n",
           1,
           "您输入的帐号或密码不正确"},
          {"wrong code",
           {"albums", "10001", "--login", "10001"},
           user,
           "ZZ99\n",
           1,
           "您输入的验证码不正确"},
          {"login cancelled",
           {"albums", "10001", "--login", "10001"},
           user,
           "",
           1,
           "login cancelled"},
      },
      service_, true, Order::kOneByOne);
  RunCases({{"account without albums", {"albums", "4242"}, {}, "", 0, ""}}, service_);
  RunCases(
      {
          {"login service unreachable",
           {"albums", "10001", "--login", "10001"},
           user,
           "AB12\n",
           1,
           "the login service could not be reached"},
          {"albums from an unreachable service",
           {"albums", "10001"},
           {},
           "",
           1,
           "cannot list the albums of 10001: storage route: "},
          {"download from an unreachable service",
           {"download", "10001", "--all"},
           {},
           "",
           1,
           "cannot list the albums of 10001"},
      },
      kClosedPort);
}

TEST_F(Cli, NonSuccessAndForeignListsExitOne) {
  StartSim({"--fault", "albums:500=100"});
  RunCases({{"album list answered 500",
             {"albums", "10001"},
             {},
             "",
             1,
             "cannot list the albums of 10001: album list: HTTP status 500"},
            {"download too",
             {"download", "10001", "--all"},
             {},
             "",
             1,
             "cannot list the albums of 10001: album list: HTTP status 500"}},
           service_);
  RawService raw;
  raw.serveSelfRoute();
  raw.serveBytes("/10001/16", "<html><body>busy, come back later</body></html>");
  ASSERT_TRUE(raw.start());
  RunCases({{"an answer that is no album list",
             {"albums", "10001"},
             {},
             "",
             1,
             "the album list answer is no album list"}},
           raw.hostPort());
}

TEST_F(Cli, ConnectionsAreDirectUnlessAProxyIsGiven) {
  StartSim();
  const std::string dead = std::string("http://") + kClosedPort;
  RunCases(
      {
          {"http_proxy ignored", {"albums", "10001"}, {"http_proxy=" + dead}, "", 0, "\t公开\t"},
          {"ALL_PROXY ignored",
           {"albums", "10001"},
           {"ALL_PROXY=" + dead, "all_proxy=" + dead},
           "",
           0,
           "\t公开\t"},
          {"explicit proxy used",
           {"albums", "10001", "--proxy", dead},
           {},
           "",
           1,
           "cannot list the albums of 10001"},
      },
      service_);
}

TEST_F(Cli, UnwritableFolderSaysWhyOnceAndPerPhotoWhenVerbose) {
  StartSim();
  const std::string firstAlbum = SampleCorpus().accounts[0].albums[0].id;
  const size_t photos = SampleCorpus().accounts[0].albums[0].photos.size();
  // Nothing can be created under /proc, not even by root.
  const std::vector<std::string> args = {"download", "10001", "--album",
                                         firstAlbum, "--out", "/proc/qzalbum-test"};
  CommandResult r = Qzalbum(args);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string reason = "failed: cannot create a file in the album folder";
  const size_t at = r.err.find(reason);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(reason, at + 1), std::string::npos) << "said once: " << r.err;
  EXPECT_NE(r.err.find("qzalbum: " + std::to_string(photos) + " photos failed"), std::string::npos)
      << r.err;

  std::vector<std::string> verbose = args;
  verbose.push_back("-v");
  CommandResult v = Qzalbum(verbose);
  EXPECT_EQ(v.exitCode, 1);
  size_t lines = 0;
  for (const std::string& line : Lines(v.err))
    lines += line.rfind("failed /proc/qzalbum-test/", 0) == 0;
  EXPECT_EQ(lines, photos) << v.err;
}

TEST_F(Cli, QuietPrintsNothingAndProgressEndsBeforeTheCompletion) {
  StartSim();
  TempDir out, quietOut;
  CommandResult r = Qzalbum({"download", "10001", "--all", "--out", out.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.rfind("0/0", 0), 0u) << r.err;  // piped output has no empty count first
  const size_t done = r.err.find("下载完毕!");
  const size_t finalCount = r.err.rfind('/', done);
  ASSERT_NE(done, std::string::npos);
  ASSERT_NE(finalCount, std::string::npos) << r.err;
  // The last count before the completion is the whole run's.
  const std::string countLine = Lines(r.err.substr(0, done)).back();
  EXPECT_EQ(countLine.substr(0, countLine.find('/')), countLine.substr(countLine.find('/') + 1))
      << r.err;

  CommandResult quiet = Qzalbum({"download", "10001", "--all", "-q", "--out", quietOut.path()});
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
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

  // Quiet still says what went wrong: the reason and the completion.
  TempDir quietOut;
  CommandResult quiet =
      Qzalbum({"download", "10001", "--album", firstAlbum, "-q", "--out", quietOut.path()});
  EXPECT_EQ(quiet.exitCode, 1) << quiet.err;
  EXPECT_NE(quiet.err.find("qzalbum: 1 photo failed: "), std::string::npos) << quiet.err;
  EXPECT_NE(quiet.err.find("有 1 张相片下载失败."), std::string::npos) << quiet.err;
  EXPECT_EQ(quiet.err.find("photos: found"), std::string::npos) << quiet.err;
}

TEST_F(Cli, UnknownAlbumIdFails) {
  StartSim();
  TempDir out;
  CommandResult r = Qzalbum({"download", "10001", "--album", "nope", "--out", out.path()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no album with id nope"), std::string::npos) << r.err;
}

/// Python's json module reads json and prints what it found, one line per
/// object: the fields in order, each as the hex of its UTF-8 (a number as
/// "n:" and its digits), so that any byte survives the comparison.
TEST_F(Cli, JsonAlbumListIsOneArrayAPythonParserReads) {
  StartSim();
  CommandResult r = Qzalbum({"albums", "10001", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 1u);
  std::vector<std::string> expected;
  const SimCorpus corpus = SampleCorpus();
  for (const SimAlbum& a : corpus.accounts[0].albums) {
    if (a.priv == "4") continue;  // friends only: needs a login
    std::string type = a.priv == "1" ? "公开" : a.priv == "2" ? "加密" : "";
    expected.push_back(Hex(a.name) + " " + Hex(type) + " " + Hex(a.desc) +
                       " n:" + std::to_string(a.photos.size()) + " " + Hex(a.id));
  }
  EXPECT_EQ(ParsedByPython(r.out, {"name", "type", "description", "count", "id"}), expected);
}

TEST_F(Cli, PhotosListsTitlesAndAddressesWithoutSaving) {
  GenerateSpec grammar;
  grammar.photosPerAlbum = 12;
  grammar.photoBytes = 100;
  grammar.trickyTitles = true;  // quotes, backslashes, control bytes, empty
  StartSim({"--generate", "1,12,100", "--tricky"});
  const SimAlbum album = GenerateCorpus(grammar).accounts[0].albums[0];
  TempDir cwd;
  CommandResult json = Qzalbum({"photos", "10001", "--album", album.id, "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.err, "");
  const std::vector<std::string> parsed = ParsedByPython(json.out, {"title", "url", "key"});
  ASSERT_EQ(parsed.size(), album.photos.size());
  const std::string empty = Hex("");
  for (size_t i = 0; i < parsed.size(); ++i) {
    const std::string title = parsed[i].substr(0, parsed[i].find(' '));
    EXPECT_EQ(title, Hex(album.photos[i].title)) << i;
    EXPECT_NE(parsed[i].find(" " + Hex("http://127.0.0.1:")), std::string::npos) << parsed[i];
    EXPECT_EQ(parsed[i].substr(parsed[i].rfind(' ')),
              " " + empty);  // the classic lists name no key
  }

  CommandResult text = Qzalbum({"photos", "10001", "--album", album.id});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  ASSERT_EQ(Lines(text.out).size(), album.photos.size());
  EXPECT_EQ(Lines(text.out)[2].substr(0, Lines(text.out)[2].find('\t')), album.photos[2].title);

  EXPECT_EQ(Qzalbum({"photos", "10001", "--album", "nope"}).exitCode, 1);
  EXPECT_EQ(Qzalbum({"photos", "10001"}).exitCode, 2);
  EXPECT_EQ(Qzalbum({"photos", "10001", "--album", "a", "--album", "b"}).exitCode, 2);
  // --json belongs to the subcommands that print: the window refuses it.
  EXPECT_EQ(Qzalbum({"--json"}).exitCode, 2);
}

/// A settings file qzalbum.conf in a scratch config folder.
struct SettingsDir {
  TempDir dir;
  std::string path() const { return dir.path() + "/qzalbum/qzalbum.conf"; }
  std::string env() const { return "XDG_CONFIG_HOME=" + dir.path(); }
  void write(const std::string& text) const {
    ASSERT_EQ(RunCommand({"/bin/mkdir", "-p", dir.path() + "/qzalbum"}).exitCode, 0);
    std::ofstream(path()) << text;
  }
};

TEST_F(Cli, SettingsFileGivesDefaultsAndTheCommandLineWins) {
  StartSim();
  TempDir fromFile, fromCommandLine, titled;
  SettingsDir settings;
  settings.write("# my defaults\nout = " + fromFile.path() + "\nthreads = 3\n");
  CommandResult r = Qzalbum({"download", "10001", "--all"}, {settings.env()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> saved = ListFiles(fromFile.path() + "/10001");
  ASSERT_FALSE(saved.empty());
  // Names by title, but for the random suffix of a repeated title: one
  // photo in an album folder (not the account folder's own files) tells.
  const auto photo = std::find_if(saved.begin(), saved.end(), [](const std::string& f) {
    return f.find('/') != std::string::npos;
  });
  ASSERT_NE(photo, saved.end());
  auto titledLike = [&saved, &photo](const std::vector<std::string>& files) {
    return files.size() == saved.size() &&
           std::find(files.begin(), files.end(), *photo) != files.end();
  };

  r = Qzalbum({"download", "10001", "--all", "--out", fromCommandLine.path()}, {settings.env()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(titledLike(ListFiles(fromCommandLine.path() + "/10001")));

  // names = random in the file; --names title on the command line wins.
  settings.write("out = " + titled.path() + "\nnames = random\n");
  r = Qzalbum({"download", "10001", "--all", "--names", "title"}, {settings.env()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(titledLike(ListFiles(titled.path() + "/10001")));
  TempDir random;
  settings.write("out = " + random.path() + "\nnames = random\n");
  r = Qzalbum({"download", "10001", "--all"}, {settings.env()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> randomNames = ListFiles(random.path() + "/10001");
  EXPECT_EQ(randomNames.size(), saved.size());
  EXPECT_FALSE(titledLike(randomNames));

  // Settings of download options do not hinder albums.
  r = Qzalbum({"albums", "10001"}, {settings.env()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(Cli, MalformedSettingsFileIsAUsageErrorNamingItsLine) {
  StartSim();
  SettingsDir settings;
  struct Case {
    const char* text;
    const char* where;  // after the path
  } cases[] = {
      {"threads 8\n", ":1: expected key = value"},
      {"out = /tmp\n\nnames = big\n", ":3: names: --names is one of title|random"},
      {"threads = many\n", ":1: threads: --threads needs a number"},
      {"names = title\nthreads = 0\n", ":2: threads: --threads needs a number from 1 to"},
      {"# old\ncolour = red\n", ":2: unknown key \"colour\""},
      {"out = /tmp\nout = /var/tmp\n", ":2: \"out\" is already set on line 1"},
  };
  for (const Case& c : cases) {
    settings.write(c.text);
    const std::vector<std::vector<std::string>> runs = {{"albums", "10001"},
                                                        {"download", "10001", "--all"}};
    for (const std::vector<std::string>& args : runs) {
      CommandResult r = Qzalbum(args, {settings.env()});
      EXPECT_EQ(r.exitCode, 2) << c.text;
      EXPECT_NE(r.err.find("qzalbum: " + settings.path() + c.where), std::string::npos) << r.err;
    }
  }
  // --help still answers; without XDG_CONFIG_HOME the file is under HOME.
  EXPECT_EQ(Qzalbum({"--help"}, {settings.env()}).exitCode, 0);
  TempDir home;
  ASSERT_EQ(RunCommand({"/bin/mkdir", "-p", home.path() + "/.config/qzalbum"}).exitCode, 0);
  std::ofstream(home.path() + "/.config/qzalbum/qzalbum.conf") << "threads: 4\n";
  CommandResult r = Qzalbum({"albums", "10001"}, {"XDG_CONFIG_HOME=", "HOME=" + home.path()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(home.path() + "/.config/qzalbum/qzalbum.conf:1:"), std::string::npos)
      << r.err;
}

// The settings file is read only when it is a regular file of at most
// 256 KiB: a link to /dev/zero, a FIFO with no writer and a folder in its
// place are refused at once (a blocking open or an endless read would meet
// the timeout), a larger file with the bound in the message; each is exit 2
// with nothing listed. A file of just 256 KiB still applies.
TEST_F(Cli, SettingsFileIsASmallRegularFile) {
  StartSim();
  SettingsDir settings;
  settings.write("");
  const std::string path = settings.path();
  auto clear = [&path] { ASSERT_EQ(RunCommand({"/bin/rm", "-rf", path}).exitCode, 0); };
  const struct {
    std::function<void()> make;
    const char* why;
  } cases[] = {
      {[&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }, "not a regular file"},
      {[&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
      {[&] { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, "not a regular file"},
      {[&] { std::ofstream(path) << "threads = 2\n"
                                 << std::string(256 * 1024, '#'); },
       "larger than 256 KiB"},
  };
  for (const auto& c : cases) {
    clear();
    c.make();
    CommandResult r = Qzalbum({"albums", "10001"}, {settings.env()}, "", 20);
    EXPECT_EQ(r.exitCode, 2) << c.why;
    EXPECT_NE(r.err.find("qzalbum: " + path + ": cannot read: " + c.why), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  clear();
  TempDir out;
  const std::string lines = "out = " + out.path() + "\n";
  std::ofstream(path) << lines << std::string(256 * 1024 - lines.size() - 1, '#') << "\n";
  CommandResult r = Qzalbum({"download", "10001", "--all"}, {settings.env()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(ListFiles(out.path() + "/10001").empty());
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
