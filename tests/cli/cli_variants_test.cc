// qzalbum download --all against the substitute in the forms --variant N
// picks, run as a user runs it, and judged from the substitute's own corpus:
// every photo of every album the viewer may open is saved byte for byte or
// named in the failure list, nothing twice, no HTML page and no video cover
// as a file, exit status 1 exactly when something is listed, and nothing
// the client sent was amiss (strict misses). A second run with honest
// paging fetches nothing new.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "sim/sim_server.h"
#include "sim/variant.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using testing::BinaryPath;
using testing::CommandResult;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;

// The variants, chosen from `qzalbum-sim --variant N --describe` so that
// together they take every pick at least once:
//   flags           number 3 4 5 6 7 17, string 8 24, bool 1 2 9 12 13
//   is_video        in its own form in 2 (number), 3 (string), 7 (bool), 13
//   off flags       left out in 5 9 13 24, written in the others
//   numbers         as strings 1 2 3 4 7 8 9 12 24, as numbers 5 6 13 17
//   origin key      origin 1 2 6 7 8 9 13 24, origin_url 3 4 5 12 17
//   addresses       escaped-slash 1 3 4 5 6 8 12 24, plain 2 13,
//                   stray-backslash 7 9 17
//   videos          1 2 3 6 7
//   paging          honest 2 7 8 9 12, lying-page 4 24, short-album 3,
//                   endless 6 13 17, growing 1 5
//   photo page      as set 12, at most 2: 3 8 13, 3: 1 2 5 6 17 24, 4: 4 7 9
//   HTML photos     1 9 24
//   floatview       code-3000 2, http-403 13, working in the others
// Variant 13 logs in by QR code (check_sig's redirect to another host), the
// others bring browser cookies; the honest variants 7, 8, 9 and 12 run a
// second time into the same folder.
struct VariantCase {
  uint64_t number;
  bool qrLogin = false;
  bool again = false;  // run a second time into the same folder (honest paging)
};

const VariantCase kCases[] = {{1},
                              {2},
                              {3},
                              {4},
                              {5},
                              {6},
                              {7, false, true},
                              {8, false, true},
                              {9, false, true},
                              {12, false, true},
                              {13, true},
                              {17},
                              {24}};

constexpr char kOwner[] = "10001";
constexpr char kViewer[] = "10002";

/// Three albums: public (10 photos, so that every shape of entry, videos
/// and HTML photos occur), friends only (7) and locked by a
/// password (3), which the viewer may not open. Photos of 3000 bytes are
/// viewable JPEGs, so that none starts like a text by chance.
SimCorpus Corpus() {
  GenerateSpec want;
  want.albums = 3;
  want.photosPerAlbum = 10;
  want.photoBytes = 3000;
  SimCorpus corpus = GenerateCorpus(want);
  std::vector<SimAlbum>& albums = corpus.accounts[0].albums;
  albums[1].priv = "4";
  albums[1].photos.resize(7);
  albums[2].priv = "2";
  albums[2].photos.resize(3);
  return corpus;
}

bool Opens(const SimAlbum& album) { return album.priv != "2" && album.priv != "5"; }

/// What the substitute serves as photo n (from 1) of an album in variant v.
enum class Served { kPicture, kVideo, kHtml };
Served ServedAs(const SimVariant& v, size_t n) {
  if (v.videos && n % 5 == 2) return Served::kVideo;
  if (v.htmlPhotos && n % 4 == 2) return Served::kHtml;
  return Served::kPicture;
}

/// Photo n's entry names no large picture: only the floatview list does.
bool OnlyInFloatview(const SimVariant& v, size_t n) {
  return n % 4 == 3 && ServedAs(v, n) != Served::kVideo;
}

bool FloatviewFails(const SimVariant& v) { return v.floatview != FloatviewForm::kWorking; }

/// Album id and photo number of a substitute address ".../<album>/<n>.jpg"
/// (or ".mp4"); false for any other text.
bool PhotoOfAddress(const std::string& address, std::string* album, size_t* n) {
  const size_t slash = address.rfind('/');
  const size_t dot = address.find('.', slash == std::string::npos ? 0 : slash);
  if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot == slash + 1)
    return false;
  const size_t before = address.rfind('/', slash - 1);
  if (before == std::string::npos) return false;
  *album = address.substr(before + 1, slash - before - 1);
  const std::string digits = address.substr(slash + 1, dot - slash - 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
  *n = std::stoul(digits);
  return true;
}

/// One line of the failure list: album folder, title, address, reason.
struct Listed {
  std::string folder, title, address, reason;
};

std::vector<Listed> ReadFailureList(const std::string& path) {
  std::vector<Listed> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    Listed entry;
    std::istringstream fields(line);
    std::getline(fields, entry.folder, '\t');
    std::getline(fields, entry.title, '\t');
    std::getline(fields, entry.address, '\t');
    std::getline(fields, entry.reason);
    lines.push_back(entry);
  }
  return lines;
}

/// Every file saved below the account folder (but the failure list, the
/// archive's own files, the metadata files and the gallery's pages and small
/// pictures, which have tests of their own): relative path -> bytes.
std::map<std::string, std::string> SavedFiles(const std::string& account) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(account)) return files;
  for (const auto& e : fs::recursive_directory_iterator(account)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name == "下载失败清单.txt" || name.rfind(".qzalbum.", 0) == 0 ||
        name == "相册信息.json" || name == "index.html" ||
        e.path().parent_path().filename() == ".thumbs")
      continue;
    files[e.path().lexically_relative(account).string()] = ReadFile(e.path().string());
  }
  return files;
}

/// One variant's first run, kept for the checks of every test of it.
struct VariantRun {
  SimVariant variant;
  SimCorpus corpus;
  std::unique_ptr<SimServer> sim;
  TempDir out;
  std::string cookies;  // the cookie file; empty with a QR login
  CommandResult result;
  std::map<std::string, std::string> files;
  std::vector<Listed> listed;
  SimStats stats;
  size_t requestsAfter = 0;  // requests the substitute had when the run ended
  // The second run, when the case asks for one.
  CommandResult again;
  std::map<std::string, std::string> filesAgain;
  std::vector<Listed> listedAgain;
  size_t photoRequestsAgain = 0;
  SimStats statsAgain;

  std::string account() const { return out.path() + "/" + kOwner; }
  std::string describe() const {
    std::string text = variant.describe() + "\nexit " + std::to_string(result.exitCode) + "\n" +
                       result.err + "failure list:\n";
    for (const Listed& line : listed)
      text += "  " + line.folder + " | " + line.title + " | " + line.address + " | " + line.reason +
              "\n";
    return text;
  }
};

/// The client's arguments for a run into run's folder.
std::vector<std::string> Arguments(const VariantRun& run, bool qrLogin) {
  std::vector<std::string> argv = {BinaryPath("qzalbum"), "download",  kOwner, "--all", "--out",
                                   run.out.path(),        "--threads", "4"};
  if (qrLogin) {
    argv.insert(argv.end(), {"--login", kViewer});
  } else {
    argv.insert(argv.end(), {"--cookies", run.cookies});
  }
  argv.insert(argv.end(), {"--service", run.sim->hostPort()});
  return argv;
}

/// The cookies a browser holds after the viewer's login, in a cookies.txt
/// with the service's domains (and one of another site, never to be sent).
std::string WriteCookies(SimServer& sim, const std::string& dir) {
  std::string text = "# Netscape HTTP Cookie File\n";
  for (const auto& [name, value] : sim.issueSession(kViewer)) {
    const bool qzone = name == "p_uin" || name == "p_skey" || name == "pt4_token";
    text += std::string(qzone ? ".qzone.qq.com" : ".qq.com") + "\tTRUE\t/\tFALSE\t0\t" + name +
            "\t" + value + "\n";
  }
  text += ".example.com\tTRUE\t/\tFALSE\t0\tother\tsite\n";
  const std::string path = dir + "/cookies.txt";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

/// Requests for photos, small pictures and videos among requests, from
/// the from-th on.
size_t PhotoRequests(const std::vector<SimRequest>& requests, size_t from) {
  std::set<std::string> asked;  // a photo tried again is one photo
  for (size_t i = from; i < requests.size(); ++i) {
    const std::string& t = requests[i].target;
    if (t.find("/photo/") != std::string::npos || t.find("/small/") != std::string::npos ||
        t.find("/video/") != std::string::npos)
      asked.insert(t);
  }
  return asked.size();
}

/// Serves case c's variant and runs the client against it (twice when the
/// case asks), keeping what each run left.
void RunCase(const VariantCase& c, VariantRun* run) {
  run->variant = PickVariant(c.number);
  run->corpus = Corpus();
  SimOptions options;
  options.corpus = run->corpus;
  options.variant = c.number;
  options.qrWaitPolls = 0;  // scanned at the first poll, confirmed at the next
  options.threads = 16;
  run->sim = std::make_unique<SimServer>(std::move(options));
  if (!run->sim->start()) return;
  if (!c.qrLogin) run->cookies = WriteCookies(*run->sim, run->out.path());
  run->result = RunCommand(Arguments(*run, c.qrLogin), {"QZALBUM_API="}, "", 60);
  run->files = SavedFiles(run->account());
  run->listed = ReadFailureList(run->account() + "/下载失败清单.txt");
  run->stats = run->sim->stats();
  run->requestsAfter = run->sim->requests().size();
  if (!c.again) return;
  run->again = RunCommand(Arguments(*run, c.qrLogin), {"QZALBUM_API="}, "", 60);
  run->filesAgain = SavedFiles(run->account());
  run->listedAgain = ReadFailureList(run->account() + "/下载失败清单.txt");
  run->photoRequestsAgain = PhotoRequests(run->sim->requests(), run->requestsAfter);
  run->statsAgain = run->sim->stats();
}

/// The runs of every case, made side by side at the first call (each run
/// mostly waits out the client's pace of list requests).
VariantRun& RunOf(const VariantCase& c) {
  static std::map<uint64_t, std::unique_ptr<VariantRun>>* runs = [] {
    auto* all = new std::map<uint64_t, std::unique_ptr<VariantRun>>;
    std::vector<std::thread> threads;
    for (const VariantCase& each : kCases) {
      VariantRun* run = ((*all)[each.number] = std::make_unique<VariantRun>()).get();
      threads.emplace_back(RunCase, each, run);
    }
    for (std::thread& t : threads) t.join();
    return all;
  }();
  return *runs->at(c.number);
}

/// What the substitute served that a saved file holds.
struct Origin {
  /// kExtra: a video of a growing list's entry past the album's end.
  enum Kind { kLargest, kCover, kSmall, kHtml, kExtra, kUnknown } kind = kUnknown;
  std::string album;
  size_t n = 0;
};

/// The problems one run shows, by what mends them: the client in general,
/// a photo body that is no photo (HTML), or a photo saved at a smaller form
/// because the floatview list failed.
struct Findings {
  std::vector<std::string> general, htmlBodies, reduced;
  int smallFiles = 0;     // files holding a small form
  int listedSmaller = 0;  // failure-list lines of photos saved at a smaller form
};

std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += "  " + item + "\n";
  return text;
}

class Judge {
 public:
  explicit Judge(const VariantRun& run) : run_(run) {
    const SimVariant& v = run.variant;
    for (const SimAlbum& album : run.corpus.accounts[0].albums) {
      if (!Opens(album)) continue;
      albums_[album.id] = &album;
      for (size_t n = 1; n <= album.photos.size(); ++n) {
        const SimPhoto& photo = album.photos[n - 1];
        switch (ServedAs(v, n)) {
          case Served::kVideo:
            bodies_[SimVideoBytes(photo)] = {Origin::kLargest, album.id, n};
            bodies_[SimPhotoBytes(photo)] = {Origin::kCover, album.id, n};
            break;
          case Served::kPicture:
            bodies_[SimPhotoBytes(photo)] = {Origin::kLargest, album.id, n};
            break;
          case Served::kHtml:
            break;
        }
      }
      // Entries past the end of a growing list repeat the album's photos,
      // and any of them may come as a video there.
      if (v.paging != PagingForm::kGrowing) continue;
      for (size_t n = 1; n <= album.photos.size(); ++n)
        bodies_.try_emplace(SimVideoBytes(album.photos[n - 1]),
                            Origin{Origin::kExtra, album.id, n});
    }
  }

  Origin originOf(const std::string& bytes) const {
    auto found = bodies_.find(bytes);
    if (found != bodies_.end()) return found->second;
    Origin origin;
    // The substitute's small pictures name their own address.
    const std::string small = "small picture /small/";
    if (bytes.rfind(small, 0) == 0 &&
        PhotoOfAddress(bytes.substr(0, bytes.find('\n')), &origin.album, &origin.n)) {
      origin.kind = Origin::kSmall;
    } else if (bytes.rfind("<html", 0) == 0) {
      origin.kind = Origin::kHtml;
    }
    return origin;
  }

  Findings judge() const {
    Findings f;
    const SimVariant& v = run_.variant;
    const bool growing = v.paging == PagingForm::kGrowing;
    // Photos of the corpus a photo line of the failure list names, and the
    // shortfalls of whole albums ("服务列出 N 张, 取得 M 张") by folder.
    // Photos listed as saved at a smaller form are apart: they are saved.
    std::set<std::pair<std::string, size_t>> named, namedSmaller;
    std::map<std::string, long> shortBy;
    std::set<std::string> foldersListed;
    for (const Listed& line : run_.listed) {
      // The folder field is the album folder's path.
      const std::string folder = fs::path(line.folder).filename().string();
      foldersListed.insert(folder);
      std::string album;
      size_t n = 0;
      if (PhotoOfAddress(line.address, &album, &n) && albums_.count(album)) {
        const bool smaller = line.reason.find("saved at a smaller size") != std::string::npos;
        (smaller ? namedSmaller : named).insert({album, Wrap(album, n)});
        if (smaller) ++f.listedSmaller;
      }
      long total = 0, got = 0;
      const size_t at = line.reason.find("服务列出 ");
      if (at != std::string::npos &&
          std::sscanf(line.reason.c_str() + at, "服务列出 %ld 张, 取得 %ld 张", &total, &got) ==
              2 &&
          got < total) {
        shortBy[folder] += total - got;
      }
    }

    std::map<std::pair<std::string, size_t>, int> saved;  // largest forms on disk
    std::set<std::pair<std::string, size_t>> smallUnlisted;
    std::map<std::string, int> htmlFiles;  // by album folder
    for (const auto& [path, bytes] : run_.files) {
      const Origin o = originOf(bytes);
      const std::string folder = fs::path(path).parent_path().filename().string();
      const bool known = albums_.count(o.album) > 0;
      const auto photo = std::make_pair(o.album, known ? Wrap(o.album, o.n) : 0);
      if (known && folder != albums_.at(o.album)->name) {
        f.general.push_back(path + ": a photo of album " + o.album + " in another folder");
      }
      switch (o.kind) {
        case Origin::kLargest:
          ++saved[photo];
          break;
        case Origin::kCover:
          // A growing list's entries past the end repeat the album's
          // pictures, the covers of its videos among them.
          if (growing) break;
          f.general.push_back(path + ": the cover of video " + o.album + "/" + std::to_string(o.n) +
                              ", not the video");
          break;
        case Origin::kSmall:
          ++f.smallFiles;
          if (namedSmaller.count(photo)) break;  // saved smaller, and said so
          if (growing && known && o.n > albums_.at(o.album)->photos.size()) {
            // An entry past the album's end that the floatview list does
            // not name: its largest form is unknown.
            f.reduced.push_back(path + ": entry " + o.album + "/" + std::to_string(o.n) +
                                " past the album's end saved at its small form and not listed");
          } else if (FloatviewFails(v) && OnlyInFloatview(v, photo.second)) {
            f.reduced.push_back(path + ": photo " + o.album + "/" + std::to_string(photo.second) +
                                " saved at its small form and not listed");
            smallUnlisted.insert(photo);
          } else {
            f.general.push_back(path + ": the small form of " + o.album + "/" +
                                std::to_string(photo.second) + " though its largest is known");
          }
          break;
        case Origin::kExtra:
          break;
        case Origin::kHtml:
          (v.htmlPhotos ? f.htmlBodies : f.general).push_back(path + ": an HTML page saved");
          ++htmlFiles[folder];
          break;
        case Origin::kUnknown:
          f.general.push_back(path + ": " + std::to_string(bytes.size()) +
                              " bytes the substitute never served as a photo of an open album");
          break;
      }
    }

    for (const auto& [id, album] : albums_) {
      std::vector<size_t> unaccounted;
      for (size_t n = 1; n <= album->photos.size(); ++n) {
        const auto photo = std::make_pair(id, n);
        const int copies = saved.count(photo) ? saved.at(photo) : 0;
        if (copies > 1 && !growing) {
          f.general.push_back("photo " + id + "/" + std::to_string(n) + " saved " +
                              std::to_string(copies) + " times");
        }
        if (copies > 0 && named.count(photo) && !growing) {
          f.general.push_back("photo " + id + "/" + std::to_string(n) + " saved and listed");
        }
        if (copies == 0 && !named.count(photo) && !namedSmaller.count(photo) &&
            !smallUnlisted.count(photo))
          unaccounted.push_back(n);
      }
      // Photos the list never showed are covered by the album's shortfall;
      // beyond it, an HTML file in the folder may stand for a photo.
      long allowance = shortBy.count(album->name) ? shortBy.at(album->name) : 0;
      int html = htmlFiles.count(album->name) ? htmlFiles.at(album->name) : 0;
      for (size_t n : unaccounted) {
        if (allowance > 0) {
          --allowance;
          continue;
        }
        const std::string what = "photo " + id + "/" + std::to_string(n) + " (" +
                                 album->photos[n - 1].title + ") neither saved nor listed";
        if (v.htmlPhotos && ServedAs(v, n) == Served::kHtml && html > 0) {
          --html;
          f.htmlBodies.push_back(what + ": its body was an HTML page");
        } else if (FloatviewFails(v) && OnlyInFloatview(v, n)) {
          f.reduced.push_back(what + ": only the floatview list names its largest form");
        } else {
          f.general.push_back(what);
        }
      }
    }

    for (const SimAlbum& album : run_.corpus.accounts[0].albums) {
      if (!Opens(album) && !foldersListed.count(album.name))
        f.general.push_back("the locked album " + album.id + " is not listed");
    }
    return f;
  }

 private:
  // A growing list names photos past the album's end; they are its own.
  size_t Wrap(const std::string& album, size_t n) const {
    const size_t size = albums_.at(album)->photos.size();
    return run_.variant.paging == PagingForm::kGrowing && n > size ? (n - 1) % size + 1 : n;
  }

  const VariantRun& run_;
  std::map<std::string, const SimAlbum*> albums_;  // the albums the viewer may open
  std::map<std::string, Origin> bodies_;
};

std::string CaseName(const ::testing::TestParamInfo<VariantCase>& info) {
  return "Variant" + std::to_string(info.param.number);
}

class CliVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(CliVariants, EveryPhotoSavedOnceOrListed) {
  const VariantRun& run = RunOf(GetParam());
  ASSERT_TRUE(run.sim->port() > 0);
  SCOPED_TRACE(run.describe());
  ASSERT_TRUE(run.result.exitCode == 0 || run.result.exitCode == 1);
  const Findings f = Judge(run).judge();
  EXPECT_TRUE(f.general.empty()) << Lines(f.general);
  // Exit 1 exactly when the failure list names something (the locked
  // album always is).
  EXPECT_EQ(run.result.exitCode == 1, !run.listed.empty());
  EXPECT_EQ(run.stats.strictFailures, 0u) << Lines(run.stats.strictMisses);
}

TEST_P(CliVariants, HtmlBodiesAreListedNotSaved) {
  const VariantRun& run = RunOf(GetParam());
  ASSERT_TRUE(run.sim->port() > 0);
  SCOPED_TRACE(run.describe());
  const Findings f = Judge(run).judge();
  EXPECT_TRUE(f.htmlBodies.empty()) << Lines(f.htmlBodies);
}

TEST_P(CliVariants, PhotosSavedSmallerAreReported) {
  const VariantRun& run = RunOf(GetParam());
  ASSERT_TRUE(run.sim->port() > 0);
  SCOPED_TRACE(run.describe());
  const Findings f = Judge(run).judge();
  EXPECT_TRUE(f.reduced.empty()) << Lines(f.reduced);
  // Every small file is one of the photos so listed; the list may name
  // more (a largest form not known may still be the one listed).
  EXPECT_LE(f.smallFiles, f.listedSmaller);
  if (f.listedSmaller > 0) {
    EXPECT_NE(run.result.err.find(std::to_string(f.listedSmaller) + " 张相片只取得较小的图片"),
              std::string::npos);
    EXPECT_EQ(run.result.exitCode, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(All, CliVariants, ::testing::ValuesIn(kCases), CaseName);

class CliVariantsAgain : public ::testing::TestWithParam<VariantCase> {};

// Honest paging: the second run into the same folder adds and changes no
// file, asks again only for photos the first run listed, and sends nothing
// amiss.
TEST_P(CliVariantsAgain, SecondRunFetchesNothingNew) {
  const VariantRun& run = RunOf(GetParam());
  ASSERT_TRUE(run.sim->port() > 0);
  ASSERT_EQ(run.variant.paging, PagingForm::kHonest);
  SCOPED_TRACE(run.describe() + "\nsecond run: exit " + std::to_string(run.again.exitCode) + "\n" +
               run.again.err);
  EXPECT_EQ(run.again.exitCode, run.result.exitCode);
  EXPECT_EQ(run.filesAgain, run.files);
  size_t photoLines = 0;
  for (const Listed& line : run.listed) photoLines += line.address.empty() ? 0 : 1;
  EXPECT_LE(run.photoRequestsAgain, photoLines);
  EXPECT_EQ(run.listedAgain.size(), run.listed.size());
  EXPECT_EQ(run.statsAgain.strictFailures, 0u) << Lines(run.statsAgain.strictMisses);
}

std::vector<VariantCase> RunAgain() {
  std::vector<VariantCase> cases;
  for (const VariantCase& c : kCases)
    if (c.again) cases.push_back(c);
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Honest, CliVariantsAgain, ::testing::ValuesIn(RunAgain()), CaseName);

}  // namespace
}  // namespace qz
