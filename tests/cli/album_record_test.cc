// What a run keeps of the lists beside the photos, in both dialects: each
// album folder's 相册信息.json (read back by python's json module) holds the
// album and every listed photo in list order, failed ones marked; each saved
// file's modification time is the time the list says it was taken, else
// uploaded (python converts the service's China-time texts on its own); a
// re-run that fetches nothing restores both.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "sim/sim_server.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using testing::BinaryPath;
using testing::CommandResult;
using testing::RunCommand;
using testing::TempDir;

constexpr char kMetadata[] = "相册信息.json";

// Compares each album folder's metadata file, and the files it names, with
// what the lists served (expect.json, written by the test from the sim's
// corpus); prints "ok" or one line per difference.
constexpr char kChecker[] = R"PY(
import datetime, json, os, sys
china = datetime.timezone(datetime.timedelta(hours=8))
def listed(text):
    return None if text is None else int(datetime.datetime.strptime(
        text, "%Y-%m-%d %H:%M:%S").replace(tzinfo=china).timestamp())
def iso(text):
    return None if text is None else int(datetime.datetime.fromisoformat(text).timestamp())
account, expect = sys.argv[1], json.load(open(sys.argv[2], encoding="utf-8"))
problems = []
def check(what, got, want):
    if got != want: problems.append("%s: %r, not %r" % (what, got, want))
for folder, album in expect.items():
    with open(os.path.join(account, folder, "相册信息.json"), "rb") as f:
        meta = json.loads(f.read().decode("utf-8"))
    check(folder + " format", meta["format"], 1)
    check(folder + " account", meta["account"], "10001")
    iso(meta["written"].replace("Z", "+00:00"))
    a = meta["album"]
    for key in ("id", "name", "description", "type", "count", "folder"):
        check(folder + " album " + key, a[key], album[key])
    check(folder + " created", iso(a["created"]), album["created"])
    check(folder + " modified", iso(a["modified"]), album["modified"])
    photos = meta["photos"]
    check(folder + " photos", len(photos), len(album["photos"]))
    for k, (got, want) in enumerate(zip(photos, album["photos"])):
        where = "%s photo %d" % (folder, k + 1)
        check(where + " n", got["n"], k + 1)
        check(where + " title", got["title"], want["title"])
        check(where + " description", got["description"], want["description"])
        taken, uploaded = listed(want["taken"]), listed(want["uploaded"])
        check(where + " taken", iso(got["taken"]), taken)
        check(where + " uploaded", iso(got["uploaded"]), uploaded)
        check(where + " failed", got["failed"], want["failed"])
        if want["failed"]:
            check(where + " file", got["file"], None)
            if not isinstance(got["reason"], str) or not got["reason"]:
                problems.append(where + ": no reason")
            continue
        check(where + " reason", got["reason"], None)
        path = os.path.join(account, folder, got["file"])
        st = os.stat(path)
        check(where + " size", got["size"], st.st_size)
        check(where + " mtime", int(st.st_mtime), taken if taken is not None else uploaded)
print("\n".join(problems) or "ok")
)PY";

enum class Dialect { kClassic, kCurrent };

SimCorpus Corpus() {
  GenerateSpec want;
  want.albums = 2;
  want.photosPerAlbum = 9;
  want.photoBytes = 2000;
  return GenerateCorpus(want);
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class AlbumRecord : public ::testing::Test {
 protected:
  void StartSim(FaultSpec faults = {}) {
    SimOptions options;
    options.corpus = corpus_;
    options.faults = std::move(faults);
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
  }

  CommandResult Download(Dialect dialect, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {BinaryPath("qzalbum"), "download", "10001", "--all",
                                     "--out", dir_.path() + "/out", "--service", sim_->hostPort()};
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + dir_.path() + "/config"};
    if (dialect == Dialect::kClassic) {
      env.push_back("QZALBUM_API=classic");
    } else {
      env.push_back("QZALBUM_API=");
      std::string header;
      for (const auto& [name, value] : sim_->issueSession("10001"))
        header += name + "=" + value + "; ";
      std::ofstream(dir_.path() + "/cookies.txt") << header << "\n";
      argv.insert(argv.end(), {"--cookies", dir_.path() + "/cookies.txt"});
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunCommand(argv, env);
  }

  /// What the lists served, as the checker takes it; failed: "<albumId>/<n>"
  /// of the photos the sim does not serve.
  void WriteExpected(Dialect dialect, const std::vector<std::string>& failed) {
    const bool current = dialect == Dialect::kCurrent;
    std::string json = "{";
    for (const SimAlbum& album : corpus_.accounts[0].albums) {
      if (json.size() > 1) json += ",";
      const size_t count = album.photos.size();
      json += Quote(album.name) + ":{\"id\":" + Quote(album.id) + ",\"name\":" + Quote(album.name) +
              ",\"description\":" + Quote(album.desc) + ",\"type\":\"公开\",\"count\":" +
              std::to_string(count) + ",\"folder\":" + Quote(album.name) + ",\"created\":" +
              (current ? "1500000000" : "null") + ",\"modified\":" +
              (current ? std::to_string(1500000000 + 86400 * count) : "null") + ",\"photos\":[";
      for (size_t n = 1; n <= count; ++n) {
        const std::string shot = SimShootTime(n);
        const bool lost =
            std::find(failed.begin(), failed.end(), album.id + "/" + std::to_string(n)) !=
            failed.end();
        json += std::string(n > 1 ? "," : "") + "{\"title\":" + Quote(album.photos[n - 1].title) +
                ",\"description\":" + Quote(SimPhotoDescription(n)) +
                ",\"taken\":" + (current && shot != "0" ? shot : "null") +
                ",\"uploaded\":" + Quote(SimUploadTime(n)) +
                ",\"failed\":" + (lost ? "true" : "false") + "}";
      }
      json += "]}";
    }
    std::ofstream(dir_.path() + "/expect.json") << json << "}";
  }

  /// The checker's verdict on the account folder.
  std::string Checked() {
    CommandResult r = RunCommand(
        {"/usr/bin/env", "python3", "-c", kChecker, Account(), dir_.path() + "/expect.json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }

  std::string Account() const { return dir_.path() + "/out/10001"; }
  std::string Folder(int album) const {
    return Account() + "/" + corpus_.accounts[0].albums[album].name;
  }

  SimCorpus corpus_ = Corpus();
  std::unique_ptr<SimServer> sim_;
  TempDir dir_;
};

TEST_F(AlbumRecord, EveryListedPhotoInOrderWithItsTimesAndFailuresMarked) {
  const std::vector<std::string> missing = {"g1/3", "g2/9"};
  for (Dialect dialect : {Dialect::kClassic, Dialect::kCurrent}) {
    SCOPED_TRACE(dialect == Dialect::kClassic ? "classic" : "current");
    fs::remove_all(dir_.path() + "/out");
    FaultSpec faults;
    faults.missingPhotos = missing;
    StartSim(faults);
    CommandResult r = Download(dialect);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    WriteExpected(dialect, missing);
    EXPECT_EQ(Checked(), "ok\n");
  }
}

TEST_F(AlbumRecord, ARerunThatFetchesNothingRestoresTheFileAndTheTimes) {
  for (Dialect dialect : {Dialect::kClassic, Dialect::kCurrent}) {
    SCOPED_TRACE(dialect == Dialect::kClassic ? "classic" : "current");
    fs::remove_all(dir_.path() + "/out");
    StartSim();
    ASSERT_EQ(Download(dialect).exitCode, 0);
    // A photo program (or a copy) gave one file the time of now, and the
    // first album's record went missing.
    std::string touched;
    for (const auto& e : fs::directory_iterator(Folder(1)))
      if (e.path().extension() == ".JPG") touched = e.path().string();
    ASSERT_EQ(::utime(touched.c_str(), nullptr), 0);
    ASSERT_TRUE(fs::remove(Folder(0) + "/" + kMetadata));

    const uint64_t photos = sim_->stats().photo;
    CommandResult r = Download(dialect);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(sim_->stats().photo, photos);
    WriteExpected(dialect, {});
    EXPECT_EQ(Checked(), "ok\n");
  }
}

// The file is on by default and turned off by the option or the settings
// file; the times are set either way; a dry run writes nothing.
TEST_F(AlbumRecord, OptionAndSettingsTurnTheFileOff) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* settings;  // the settings file's text; null: none given
    int exitCode;
    bool file;
    bool photos;
  } cases[] = {
      {"default", {}, nullptr, 0, true, true},
      {"option", {"--no-metadata"}, nullptr, 0, false, true},
      {"setting no", {}, "metadata = no\n", 0, false, true},
      {"setting yes", {}, "metadata = YES\n", 0, true, true},
      {"option over setting yes", {"--no-metadata"}, "metadata = yes\n", 0, false, true},
      {"setting of no form", {}, "metadata = maybe\n", 2, false, false},
      {"dry run", {"--dry-run"}, nullptr, 0, false, false},
  };
  StartSim();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path() + "/out");
    std::vector<std::string> args = c.args;
    if (c.settings != nullptr) {
      std::ofstream(dir_.path() + "/qzalbum.conf") << c.settings;
      args.insert(args.end(), {"--settings", dir_.path() + "/qzalbum.conf"});
    }
    CommandResult r = Download(Dialect::kClassic, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.exitCode == 2) {
      EXPECT_NE(r.err.find("metadata"), std::string::npos) << r.err;
    }
    for (int album = 0; album < 2; ++album)
      EXPECT_EQ(fs::exists(Folder(album) + "/" + kMetadata), c.file) << album;
    size_t photos = 0;
    if (fs::is_directory(Folder(0))) {
      for (const auto& e : fs::directory_iterator(Folder(0))) {
        if (e.path().extension() != ".JPG") continue;
        ++photos;
        struct stat st {};
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        // The lists' times are of 2020; the run's own day is later.
        EXPECT_LT(st.st_mtime, 1609459200) << e.path();
      }
    }
    EXPECT_EQ(photos, c.photos ? corpus_.accounts[0].albums[0].photos.size() : 0u);
  }
}

}  // namespace
}  // namespace qz
