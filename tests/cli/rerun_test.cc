// A second run into the same folder, as a user runs it: it fetches only what
// is new, resumes a run killed at any instant, copes with a damaged archive,
// and shares the folder with a run at the same time, leaving every photo on
// disk exactly once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "sim/sim_server.h"
#include "tests/support/python_json.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using testing::BinaryPath;
using testing::CommandResult;
using testing::Hex;
using testing::ParsedByPython;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;

/// Two albums of generated photos whose titles repeat, so that some photos
/// are saved under "_xxxx" names.
SimCorpus Corpus() {
  GenerateSpec want;
  want.albums = 2;
  want.photosPerAlbum = 30;
  want.photoBytes = 3000;
  want.trickyTitles = true;
  return GenerateCorpus(want);
}

/// A saved photo's name ends in ".JPG" (the whole name may be ".JPG").
bool IsPhoto(const fs::path& path) { return path.filename().string().ends_with(".JPG"); }

class Rerun : public ::testing::Test {
 protected:
  void SetUp() override { StartSim({}); }

  void StartSim(FaultSpec faults, int port = 0) {
    sim_.reset();
    SimOptions options;
    options.corpus = corpus_;
    options.faults = std::move(faults);
    options.port = port;
    options.recordRequests = false;
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
  }

  /// qzalbum download of every album into out_; program: the build to run
  /// (qzalbum-seams for a run killed at a point).
  CommandResult Download(std::vector<std::string> extra = {}, std::vector<std::string> env = {},
                         const std::string& program = "qzalbum") {
    std::vector<std::string> argv = {
        BinaryPath(program), "download",  "10001",         "--all", "--out",
        out_.path(),         "--service", sim_->hostPort()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    env.push_back("QZALBUM_API=classic");  // the classic dialect's cases
    return RunCommand(argv, env);
  }

  uint64_t PhotoRequests() { return sim_->stats().photo; }

  /// Paths (below the account folder) of every file that is no photo, other
  /// than the archive, its lock and the failure list.
  std::vector<std::string> StrayFiles() {
    std::vector<std::string> stray;
    for (const auto& e : fs::recursive_directory_iterator(Account())) {
      std::string name = e.path().filename().string();
      if (e.is_directory() || name.ends_with(".JPG") || name.rfind(".qzalbum.", 0) == 0 ||
          name == "下载失败清单.txt" ||
          (name == "相册信息.json" && e.path().parent_path().parent_path() == Account()) ||
          // The gallery: the account's and each album's page, the small pictures.
          (name == "index.html" && (e.path().parent_path() == Account() ||
                                    e.path().parent_path().parent_path() == Account())) ||
          e.path().parent_path().filename() == ".thumbs")
        continue;
      stray.push_back(e.path().lexically_relative(Account()).string());
    }
    return stray;
  }

  /// Short readable stand-in for a file's bytes in comparisons.
  static std::string Digest(const std::string& bytes) {
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
  }

  /// The digests of every saved photo, sorted.
  std::vector<std::string> SavedBytes() {
    std::vector<std::string> bytes;
    for (const auto& e : fs::recursive_directory_iterator(Account())) {
      if (IsPhoto(e.path())) bytes.push_back(Digest(ReadFile(e.path().string())));
    }
    std::sort(bytes.begin(), bytes.end());
    return bytes;
  }

  static std::vector<std::string> CorpusBytes() {
    std::vector<std::string> bytes;
    const SimCorpus corpus = Corpus();
    for (const SimAlbum& album : corpus.accounts[0].albums)
      for (const SimPhoto& photo : album.photos) bytes.push_back(Digest(SimPhotoBytes(photo)));
    std::sort(bytes.begin(), bytes.end());
    return bytes;
  }

  /// Every photo of the corpus on disk exactly once, nothing half-written.
  void ExpectEveryPhotoOnce() {
    EXPECT_EQ(SavedBytes(), CorpusBytes());
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  }

  std::string Account() const { return out_.path() + "/10001"; }
  std::vector<fs::path> Photos() {
    std::vector<fs::path> photos;
    for (const auto& e : fs::recursive_directory_iterator(Account()))
      if (IsPhoto(e.path())) photos.push_back(e.path());
    std::sort(photos.begin(), photos.end());
    return photos;
  }

  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  SimCorpus corpus_ = Corpus();
  TempDir out_;
  std::unique_ptr<SimServer> sim_;
};

constexpr int kPhotos = 60;

TEST_F(Rerun, ASecondRunFetchesOnlyWhatIsMissing) {
  CommandResult first = Download();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ExpectEveryPhotoOnce();
  EXPECT_EQ(PhotoRequests(), uint64_t(kPhotos));
  EXPECT_EQ(first.err.find("已有"), std::string::npos) << first.err;

  // Finished: no photo request, no new file, and the message says why.
  std::vector<fs::path> before = Photos();
  CommandResult second = Download();
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(PhotoRequests(), uint64_t(kPhotos));
  EXPECT_EQ(Photos(), before);
  EXPECT_NE(second.err.find("已有 60 张相片,未重复下载."), std::string::npos) << second.err;

  // A deleted photo comes back; one whose size changed is fetched again
  // (the changed file is the user's and stays).
  fs::remove(before[3]);
  std::ofstream(before[7], std::ios::binary | std::ios::trunc) << std::string(10, '\0');
  CommandResult third = Download();
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(PhotoRequests(), uint64_t(kPhotos + 2));
  std::vector<std::string> want = CorpusBytes();
  want.push_back(Digest(std::string(10, '\0')));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(SavedBytes(), want);
  EXPECT_NE(third.err.find("已有 58 张相片"), std::string::npos) << third.err;

  // --no-skip: every photo again, under new names.
  CommandResult fourth = Download({"--no-skip"});
  ASSERT_EQ(fourth.exitCode, 0) << fourth.err;
  EXPECT_EQ(PhotoRequests(), uint64_t(2 * kPhotos + 2));
  EXPECT_EQ(Photos().size(), before.size() * 2 + 1);
}

// A large album: its list is read by two threads at once and its saved
// files are looked at by several. Every photo keeps its own title, and each
// missing or changed file is found, wherever it falls among the others.
TEST_F(Rerun, ALargeAlbumIsCheckedPhotoByPhoto) {
  GenerateSpec want;
  want.albums = 1;
  want.photosPerAlbum = 2100;
  want.photoBytes = 24;
  corpus_ = GenerateCorpus(want);
  StartSim({});
  CommandResult first = Download();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::set<std::string> titles;
  for (const SimPhoto& photo : corpus_.accounts[0].albums[0].photos)
    titles.insert(photo.title + ".JPG");
  std::vector<fs::path> photos = Photos();
  std::set<std::string> names;
  for (const fs::path& photo : photos) names.insert(photo.filename().string());
  EXPECT_EQ(names, titles);

  ASSERT_EQ(photos.size(), 2100u);
  int gone = 0;
  for (size_t k = 0; k < photos.size(); k += 100, ++gone) fs::remove(photos[k]);
  std::ofstream(photos[1234], std::ios::binary | std::ios::trunc) << "x";
  CommandResult second = Download();
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(PhotoRequests(), uint64_t(2100 + gone + 1));
  EXPECT_NE(second.err.find("已有 " + std::to_string(2100 - gone - 1) + " 张相片"),
            std::string::npos)
      << second.err;
}

TEST_F(Rerun, AFailedPhotoIsRetriedByTheNextRunAndTheListRefreshed) {
  FaultSpec faults;
  faults.missingPhotos = {"g1/4", "g2/9"};
  int port = sim_->port();
  StartSim(faults, port);
  CommandResult first = Download();
  EXPECT_EQ(first.exitCode, 1) << first.err;
  std::string list = ReadFile(Account() + "/下载失败清单.txt");
  // The two failures; the photos with empty titles, named at random, are
  // counted in the message but did not fail.
  EXPECT_EQ(Count(list, "\n"), 2) << list;

  // The same service, now whole: the two photos and nothing else.
  StartSim({}, port);
  CommandResult second = Download();
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(PhotoRequests(), 2u);
  ExpectEveryPhotoOnce();
  EXPECT_NE(second.err.find("已有 58 张相片"), std::string::npos) << second.err;
}

TEST_F(Rerun, DryRunListsWhatWouldBeFetchedAndSavesNothing) {
  ASSERT_EQ(Download().exitCode, 0);
  std::vector<fs::path> photos = Photos();
  fs::remove(photos[0]);
  fs::remove(photos[40]);
  CommandResult dry = Download({"--dry-run"});
  ASSERT_EQ(dry.exitCode, 0) << dry.err;
  EXPECT_EQ(Count(dry.out, "\n"), 2) << dry.out;
  EXPECT_EQ(Count(dry.out, "http://" + sim_->hostPort() + "/photo/"), 2) << dry.out;
  EXPECT_EQ(PhotoRequests(), uint64_t(kPhotos));
  EXPECT_EQ(Photos().size(), photos.size() - 2);

  // Into an empty folder it lists every photo and creates nothing.
  TempDir empty;
  CommandResult fresh = RunCommand({BinaryPath("qzalbum"), "download", "10001", "--all", "--out",
                                    empty.path(), "--dry-run", "--service", sim_->hostPort()},
                                   {"QZALBUM_API=classic"});
  ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
  EXPECT_EQ(Count(fresh.out, "\n"), kPhotos);
  EXPECT_TRUE(fs::is_empty(empty.path()));
}

/// argv run with folder mounted read-only for it alone (a private mount of
/// a user namespace: writes fail there even for root); an empty reason in
/// *unavailable when the system allows that.
CommandResult RunOnReadOnly(const std::string& folder, std::vector<std::string> argv,
                            std::vector<std::string> env, std::string* unavailable) {
  std::string unshare;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (size_t at = 0; unshare.empty() && at <= dirs.size();) {
    size_t end = std::min(dirs.find(':', at), dirs.size());
    fs::path candidate = fs::path(dirs.substr(at, end - at)) / "unshare";
    if (::access(candidate.c_str(), X_OK) == 0) unshare = candidate.string();
    at = end + 1;
  }
  if (unshare.empty()) {
    *unavailable = "no unshare program for a private read-only mount";
    return {};
  }
  std::vector<std::string> wrapped = {
      unshare, "--user", "--map-root-user", "--mount", "sh", "-c",
      "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" || exit 97;"
      " ! touch \"$0/.probe\" 2>/dev/null || exit 97; exec \"$@\"",
      folder};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  CommandResult result = RunCommand(wrapped, env);
  unavailable->clear();
  if (result.exitCode == 97 || result.err.find("unshare:") != std::string::npos)
    *unavailable = "no private read-only mount here (unshare --user --mount): " + result.err;
  return result;
}

// A complete folder on a read-only medium (a backup disk, a DVD): its
// archive is read as it stands, nothing is fetched and the run succeeds; a
// dry run says so too. A photo missing there fails before its request, its
// reason told once.
TEST_F(Rerun, AReadOnlyCompleteFolderFetchesNothing) {
  ASSERT_EQ(Download().exitCode, 0);
  const std::vector<std::string> argv = {BinaryPath("qzalbum"), "download", "10001", "--all",
                                         "--out", out_.path(), "--service", sim_->hostPort()};
  const std::vector<std::string> env = {"QZALBUM_API=classic"};
  std::string unavailable;
  CommandResult run = RunOnReadOnly(out_.path(), argv, env, &unavailable);
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("已有 60 张相片,未重复下载."), std::string::npos) << run.err;
  EXPECT_EQ(PhotoRequests(), uint64_t(kPhotos));

  std::vector<std::string> dryArgv = argv;
  dryArgv.push_back("--dry-run");
  CommandResult dry = RunOnReadOnly(out_.path(), dryArgv, env, &unavailable);
  EXPECT_EQ(dry.exitCode, 0) << dry.err;
  EXPECT_EQ(dry.out, "");
  EXPECT_NE(dry.err.find("to fetch 0, saved before 60"), std::string::npos) << dry.err;

  std::vector<fs::path> photos = Photos();
  fs::remove(photos[2]);
  fs::remove(photos[50]);
  CommandResult partial = RunOnReadOnly(out_.path(), argv, env, &unavailable);
  EXPECT_EQ(partial.exitCode, 1) << partial.err;
  EXPECT_NE(partial.err.find("已有 58 张相片"), std::string::npos) << partial.err;
  EXPECT_EQ(Count(partial.err, "photos failed:"), 1) << partial.err;
  EXPECT_NE(partial.err.find("2 photos failed: cannot create a file in the album folder: "
                             "Read-only file system"),
            std::string::npos)
      << partial.err;
  EXPECT_EQ(PhotoRequests(), uint64_t(kPhotos));
  EXPECT_EQ(Photos().size(), photos.size() - 2);
}

// Killed at an exact instant (as kill -9 would), then run again: every photo
// once. "photo-linked" is the instant between naming a file and recording
// it; "archive-batch" is in the middle of writing a batch of rows.
TEST_F(Rerun, AKilledRunResumesWithEveryPhotoOnce) {
  const struct {
    const char* point;
  } kCases[] = {{"photo-fetched:7"}, {"photo-linked:1"}, {"photo-linked:33"}, {"archive-batch:1"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.point);
    fs::remove_all(Account());
    uint64_t requests = PhotoRequests();
    CommandResult killed =
        Download({}, {std::string("QZALBUM_KILL_AT=") + c.point}, "qzalbum-seams");
    EXPECT_EQ(killed.exitCode, -1) << killed.err;  // ended by the signal
    CommandResult again = Download();
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ExpectEveryPhotoOnce();
    // Nothing fetched twice beyond what the killed run had not recorded.
    EXPECT_LE(PhotoRequests() - requests, uint64_t(2 * kPhotos));
    CommandResult third = Download();
    EXPECT_EQ(third.exitCode, 0) << third.err;
    EXPECT_NE(third.err.find("已有 60 张相片"), std::string::npos) << third.err;
  }
}

// Only the tests' build has kill points: the program users get runs on.
TEST_F(Rerun, TheReleaseProgramHasNoKillPoint) {
  CommandResult run = Download({}, {"QZALBUM_KILL_AT=photo-linked:1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectEveryPhotoOnce();
}

// Where the system has no unnamed files, a photo is written to a named
// ".qzalbum-*.part" file first; a run killed before the system could remove
// it (or a power loss) leaves it. The next run removes it; a dry run, or a
// file of the user's that only looks alike, is left alone.
TEST_F(Rerun, TemporaryFilesARunLeftAreRemovedByTheNext) {
  ASSERT_EQ(Download().exitCode, 0);
  const fs::path album = Photos()[0].parent_path();
  const fs::path left = album / ".qzalbum-Ab12Cd.part", alike = album / "notes.part";
  for (const fs::path& path : {left, alike}) std::ofstream(path) << "half a photo";
  CommandResult dry = Download({"--dry-run"});
  ASSERT_EQ(dry.exitCode, 0) << dry.err;
  EXPECT_TRUE(fs::exists(left));
  CommandResult again = Download();
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(alike));
  fs::remove(alike);
  ExpectEveryPhotoOnce();
}

TEST_F(Rerun, ADamagedArchiveLosesNothingAndIsReportedOnce) {
  ASSERT_EQ(Download().exitCode, 0);
  std::string archive = Account() + "/.qzalbum.db";
  std::string garbage(20000, '\x42');
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << garbage;
  fs::remove(Photos()[5]);
  CommandResult r = Download();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Count(r.err, "下载记录"), 1) << r.err;
  EXPECT_NE(r.err.find("无法使用"), std::string::npos) << r.err;
  ExpectEveryPhotoOnce();
  EXPECT_EQ(ReadFile(archive), garbage);  // the user's file, left as it was
}

// A folder saved before names were made portable, where Linux kept every
// name as it was: the album "CON" in the folder "CON", the photo "nul" as
// "nul.JPG". A re-run finds every photo where it is, by its archive row or,
// without the archive, by its bytes, saves none again and renames nothing.
TEST_F(Rerun, AFolderSavedUnderTheEarlierNamesKeepsThem) {
  ASSERT_EQ(Download().exitCode, 0);
  // The names of today's mapping and the earlier ones they stand for.
  const std::map<std::string, std::string> earlier = {
      {"CON_.JPG", "CON.JPG"},       {"PRN_.JPG", "PRN.JPG"},
      {"LPT1_.JPG", "LPT1.JPG"},     {"CONIN$_.JPG", "CONIN$.JPG"},
      {"nul_.JPG", "nul.JPG"},       {"Con_ .x.JPG", "Con .x.JPG"},
      {"aux_.txt.JPG", "aux.txt.JPG"}};
  ASSERT_TRUE(fs::is_directory(Account() + "/CON_"));
  fs::rename(Account() + "/CON_", Account() + "/CON");
  std::vector<std::string> moves;
  for (const auto& album : fs::directory_iterator(Account())) {
    if (!album.is_directory()) continue;
    for (const auto& [now, before] : earlier) {
      ASSERT_TRUE(fs::exists(album.path() / now)) << album.path() << "/" << now;
      fs::rename(album.path() / now, album.path() / before);
      moves.push_back(now);
      moves.push_back(before);
    }
  }
  const std::string archive = Account() + "/.qzalbum.db";
  std::vector<std::string> update = {
      "/usr/bin/python3", "-c",
      "import sqlite3, sys\n"
      "db = sqlite3.connect(sys.argv[1])\n"
      "db.execute(\"UPDATE photos SET folder = 'CON' WHERE folder = 'CON_'\")\n"
      "for now, before in zip(sys.argv[2::2], sys.argv[3::2]):\n"
      "    db.execute('UPDATE photos SET file_name = ? WHERE file_name = ?', (before, now))\n"
      "db.commit()\n",
      archive};
  update.insert(update.end(), moves.begin(), moves.end());
  ASSERT_EQ(RunCommand(update).exitCode, 0);
  const std::vector<fs::path> before = Photos();
  const uint64_t requests = PhotoRequests();

  CommandResult second = Download();
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.err.find("已有 60 张相片"), std::string::npos) << second.err;
  EXPECT_EQ(PhotoRequests(), requests);
  EXPECT_EQ(Photos(), before);
  EXPECT_FALSE(fs::exists(Account() + "/CON_"));

  for (const char* part : {"", "-journal", "-wal", "-shm"}) fs::remove(archive + part);
  CommandResult third = Download();
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(Photos(), before);
  ExpectEveryPhotoOnce();
}

TEST_F(Rerun, TwoRunsAtOnceIntoOneFolderSaveEveryPhotoOnce) {
  CommandResult a, b;
  std::thread other([&] { b = Download(); });
  a = Download();
  other.join();
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(b.exitCode, 0) << b.err;
  ExpectEveryPhotoOnce();
  EXPECT_EQ(PhotoRequests(), uint64_t(kPhotos));
}

/// qzalbum in today's dialect against sim, logged in by a cookie file of a
/// session that sim issued.
CommandResult RunCurrent(SimServer& sim, const TempDir& dir, std::vector<std::string> args) {
  std::string header;
  for (const auto& [name, value] : sim.issueSession("10002")) header += name + "=" + value + "; ";
  const std::string cookies = dir.path() + "/cookies-" + std::to_string(sim.port()) + ".txt";
  std::ofstream(cookies, std::ios::binary) << header << "\n";
  args.insert(args.begin(), BinaryPath("qzalbum"));
  for (const char* more : {"--api", "current", "--cookies"}) args.push_back(more);
  args.push_back(cookies);
  args.push_back("--service");
  args.push_back(sim.hostPort());
  return RunCommand(args, {"QZALBUM_API="});
}

/// The "key url" pairs of `photos --json` for the album, read by python3.
std::vector<std::string> KeysAndAddresses(SimServer& sim, const TempDir& dir,
                                          const std::string& albumId) {
  CommandResult r = RunCurrent(sim, dir, {"photos", "10001", "--album", albumId, "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> pairs;
  for (const std::string& line : ParsedByPython(r.out, {"key", "url", "title"}))
    pairs.push_back(line.substr(0, line.rfind(' ')));
  return pairs;
}

// Today's photo addresses change over time; the photo's key stays, and the
// archive knows the photo by it. The second service lists every photo of the
// same corpus under another address (served all the same: this service
// answers by path). One small album (each of the four picture shapes twice):
// today's list requests are paced.
TEST_F(Rerun, TodaysDialectKnowsAPhotoByItsKeyWhereItsAddressChanged) {
  GenerateSpec want;
  want.albums = 1;
  want.photosPerAlbum = 8;
  want.photoBytes = 3000;
  const SimCorpus corpus = GenerateCorpus(want);
  const SimAlbum& album = corpus.accounts[0].albums[0];
  const std::string movedHost = "http://b9.photo.store.qq.com/photo/";
  SimCorpus moved = corpus;
  for (size_t n = 1; n <= album.photos.size(); ++n) {
    moved.accounts[0].albums[0].photos[n - 1].address =
        movedHost + album.id + "/" + std::to_string(n) + ".jpg?moved=1";
  }
  auto serve = [](const SimCorpus& served) {
    SimOptions options;
    options.corpus = served;
    options.recordRequests = false;
    auto sim = std::make_unique<SimServer>(std::move(options));
    EXPECT_TRUE(sim->start());
    return sim;
  };
  std::unique_ptr<SimServer> here = serve(corpus);
  std::unique_ptr<SimServer> there = serve(moved);
  ASSERT_NE(here->port(), there->port());
  TempDir cookies;
  const std::vector<std::string> download = {"download", "10001", "--all", "--out", out_.path()};

  CommandResult first = RunCurrent(*here, cookies, download);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::vector<fs::path> before = Photos();
  EXPECT_EQ(before.size(), album.photos.size());
  EXPECT_EQ(here->stats().photo, album.photos.size());

  // The listing gives each photo the key the service lists it under, beside
  // its other address.
  const std::vector<std::string> listed = KeysAndAddresses(*there, cookies, album.id);
  ASSERT_EQ(listed.size(), album.photos.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].substr(0, listed[i].find(' ')), Hex(CurrentPhotoKey(album, i + 1))) << i;
    EXPECT_NE(listed[i].find(" " + Hex(movedHost)), std::string::npos) << i;
  }

  // The re-run against the other port: no photo request, no new file.
  CommandResult second = RunCurrent(*there, cookies, download);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(there->stats().photo, 0u);
  EXPECT_EQ(Photos(), before);
  EXPECT_NE(second.err.find("已有 8 张相片,未重复下载."), std::string::npos) << second.err;
}

}  // namespace
}  // namespace qz
