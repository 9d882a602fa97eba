// qzalbum albums / download as a user runs them: exit codes, output, files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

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

/// Python's json module reads json and prints what it found, one line per
/// object: the fields in order, each as the hex of its UTF-8 (a number as
/// "n:" and its digits), so that any byte survives the comparison.
std::vector<std::string> ParsedByPython(const std::string& json,
                                        const std::vector<std::string>& fields) {
  std::string names;
  for (const std::string& f : fields) names += "'" + f + "',";
  const std::string script =
      "import json, sys\n"
      "fields = [" +
      names +
      "]\n"
      "for item in json.loads(sys.stdin.buffer.read().decode('utf-8')):\n"
      "    assert sorted(item) == sorted(fields), item\n"
      "    print(' '.join('n:%d' % v if type(v) is int else v.encode('utf-8').hex()\n"
      "                   for v in (item[f] for f in fields)))\n";
  CommandResult r = RunCommand({"/usr/bin/env", "python3", "-c", script}, {}, json);
  EXPECT_EQ(r.exitCode, 0) << r.err << json;
  return Lines(r.out);
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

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
  GenerateSpec spec;
  spec.photosPerAlbum = 12;
  spec.photoBytes = 100;
  spec.trickyTitles = true;  // quotes, backslashes, control bytes, empty
  StartSim({"--generate", "1,12,100", "--tricky"});
  const SimAlbum album = GenerateCorpus(spec).accounts[0].albums[0];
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
  EXPECT_EQ(Qzalbum({"download", "10001", "--all", "--json"}).exitCode, 2);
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
  // Names by title, but for the random suffix of a repeated title.
  auto titledLike = [&saved](const std::vector<std::string>& files) {
    return files.size() == saved.size() &&
           std::find(files.begin(), files.end(), saved[0]) != files.end();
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

}  // namespace
}  // namespace qz
