// qzalbum albums QQ / qzalbum download QQ ...: the album-list retrieval and
// the download command over the same engine as the window.
#include "cli/cli.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/album_answers.h"
#include "cli/cli_login.h"
#include "cli/console.h"
#include "cli/listing_output.h"
#include "cli/qr_terminal.h"
#include "cli/run_outcome.h"
#include "cli/terminal_events.h"
#include "engine/engine.h"
#include "frontend/option_table.h"
#include "login/secrecy.h"
#include "text/code_page.h"
#include "web/curl_runtime.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

struct Options {
  int command = kAlbumsCommand;
  std::string number;
  bool all = false;
  std::vector<std::string> albums;
  std::string out;
  int threads = 20;
  int saveMode = 0;
  std::string loginNumber;
  bool json = false;
  std::vector<GivenAnswer> answers;  // secrets: wiped when the run is over
  DownloadSettings settings;
  Verbosity verbosity = Verbosity::kNormal;
};

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

/// Reads the parsed command line into *options; returns an exit status, or
/// -1 to go on.
int ReadOptions(const ParsedCommandLine& parsed, Options* options) {
  const int command = parsed.subcommand;
  options->command = command;
  options->all = parsed.has("all");
  options->albums = parsed.all("album");
  options->out = parsed.value("out");
  options->saveMode = parsed.value("names") == "random" ? 1 : 0;
  options->loginNumber = parsed.value("login");
  options->json = parsed.has("json");
  options->settings.skipSaved = !parsed.has("no-skip");
  options->settings.dryRun = parsed.has("dry-run");
  if (parsed.has("quiet") && parsed.has("verbose"))
    return ReportUsageError(command, "--quiet and --verbose exclude each other");
  if (parsed.has("quiet")) options->verbosity = Verbosity::kQuiet;
  if (parsed.has("verbose")) options->verbosity = Verbosity::kVerbose;
  if (parsed.operands.empty()) return ReportUsageError(command, "a QQ number is needed");
  if (parsed.operands.size() > 1)
    return ReportUsageError(command, "unexpected argument " + parsed.operands[1]);
  options->number = parsed.operands[0];
  if (!IsDigits(options->number)) return ReportUsageError(command, "a QQ number is needed");
  if (int status = ReadThreadCount(parsed, &options->threads); status >= 0) return status;
  if (parsed.has("login") && !IsDigits(options->loginNumber))
    return ReportUsageError(command, "--login needs a QQ number");
  if (command == kDownloadCommand && options->all == !options->albums.empty())
    return ReportUsageError(command, "download needs --all or --album ID (not both)");
  if (command == kPhotosCommand && options->albums.size() != 1)
    return ReportUsageError(command, "photos needs one --album ID");
  std::string err;
  if (!ReadGivenAnswers(parsed.all("answer"), &options->answers, &err))
    return ReportUsageError(command, err);
  return -1;
}

/// The album of id as the table gives it back; false when the account
/// lists none such.
bool HasAlbum(const std::vector<AlbumRow>& albums, const std::string& id) {
  for (const AlbumRow& row : albums)
    if (CellText(row.id) == Utf8ToLocal(id)) return true;
  return false;
}

void ReportUnknownAlbum(const Options& options, const std::string& id) {
  std::fprintf(stderr, "qzalbum: account %s has no album with id %s\n", options.number.c_str(),
               id.c_str());
}

/// The --answer values by album id; false, with the message, when one names
/// no album of the list.
bool MatchAnswers(const Options& options, const std::vector<AlbumRow>& albums,
                  std::map<std::string, std::string>* byId) {
  std::string unknown;
  if (AnswersByAlbumId(options.answers, albums, byId, &unknown)) return true;
  std::fprintf(stderr, "qzalbum: --answer: account %s has no album with id or name %s\n",
               options.number.c_str(), unknown.c_str());
  return false;
}

/// Wipes a request's answers however the run ends.
struct AnswersWiper {
  std::map<std::string, std::string>& answers;
  ~AnswersWiper() { WipeAnswers(&answers); }
};

int RunPhotos(Engine& engine, const Options& options, const std::vector<AlbumRow>& albums) {
  const std::string& id = options.albums[0];
  if (!HasAlbum(albums, id)) {
    ReportUnknownAlbum(options, id);
    return kExitFailed;
  }
  std::map<std::string, std::string> answers;
  AnswersWiper wiper{answers};
  if (!MatchAnswers(options, albums, &answers)) return kExitFailed;
  std::vector<ListedPhoto> photos;
  std::string err;
  if (!engine.listPhotos(Utf8ToLocal(options.number), Utf8ToLocal(id), &photos, &err, answers)) {
    std::fprintf(stderr, "qzalbum: album %s: %s\n", id.c_str(), err.c_str());
    return kExitFailed;
  }
  PrintPhotoList(photos, options.json);
  return kExitOk;
}

/// The albums named by --all / --album, in table order, as a selection of
/// those rows would give them; false when an id is unknown.
bool SelectAlbums(const Options& options, const std::vector<AlbumRow>& albums,
                  std::vector<SelectedAlbum>* selected) {
  std::vector<bool> chosen(albums.size(), options.all);
  for (const std::string& id : options.albums) {
    bool found = false;
    for (size_t row = 0; row < albums.size(); ++row) {
      if (CellText(albums[row].id) == Utf8ToLocal(id)) {
        chosen[row] = true;
        found = true;
      }
    }
    if (!found) {
      ReportUnknownAlbum(options, id);
      return false;
    }
  }
  for (size_t row = 0; row < albums.size(); ++row) {
    if (chosen[row]) selected->push_back({CellText(albums[row].id), CellText(albums[row].name)});
  }
  return true;
}

/// The photos a dry run found to fetch, one line each: album folder name,
/// title, address (tab-separated, UTF-8).
int PrintPlanned(const DownloadRun& run) {
  std::vector<PlannedPhoto> planned = run.planned();
  for (const PlannedPhoto& p : planned) {
    std::string album = p.albumFolder.substr(p.albumFolder.rfind('/') + 1);
    std::printf("%s\t%s\t%s\n", LocalToUtf8(album).c_str(), LocalToUtf8(p.title).c_str(),
                LocalToUtf8(p.address).c_str());
  }
  std::fflush(stdout);
  std::fprintf(stderr, "photos: found %d, to fetch %zu, saved before %d; albums failed %d\n",
               run.PhotosFound.load(), planned.size(), run.PhotosAlreadySaved.load(),
               run.AlbumsFailed.load());
  return run.AlbumsFailed.load() == 0 ? kExitOk : kExitFailed;
}

/// Each distinct reason of the failed photos once, with how many it cost.
void PrintFailureReasons(const std::vector<FailedPhoto>& failures) {
  std::vector<std::string> order;
  std::map<std::string, int> counts;
  for (const FailedPhoto& failure : failures) {
    if (counts[failure.reason]++ == 0) order.push_back(failure.reason);
  }
  for (const std::string& reason : order) {
    const int count = counts[reason];
    std::fprintf(stderr, "qzalbum: %d photo%s failed: %s\n", count, count == 1 ? "" : "s",
                 reason.c_str());
  }
}

/// The photos on disk at a smaller form, on stderr: not failed, not whole.
void PrintReduced(const DownloadRun& run) {
  const int count = run.PhotosReduced.load();
  if (count == 0) return;
  std::fprintf(stderr,
               "qzalbum: %d photo%s saved at a smaller size only: the list of largest pictures "
               "could not be read (a later run fetches the larger ones when it can)\n",
               count, count == 1 ? "" : "s");
}

/// The failures, on stderr, when the list file could not hold them.
void PrintFailures(const DownloadRun& run) {
  std::fprintf(stderr, "qzalbum: the failure list could not be written (%s); its lines:\n",
               run.FailureListError.c_str());
  std::vector<FailedPhoto> entries = run.failures();
  std::vector<FailedPhoto> reduced = run.reducedPhotos();
  entries.insert(entries.end(), reduced.begin(), reduced.end());
  for (const FailedPhoto& f : entries) {
    std::fprintf(stderr, "%s\t%s\t%s\t%s\n", LocalToUtf8(f.albumFolder).c_str(),
                 LocalToUtf8(f.title).c_str(), LocalToUtf8(f.address).c_str(), f.reason.c_str());
  }
}

int RunDownload(Engine& engine, const Options& options, TerminalEvents& events,
                RunOutcome* outcome) {
  DownloadRequest request;
  AnswersWiper wiper{request.answers};
  if (!SelectAlbums(options, events.albums(), &request.albums)) return kExitFailed;
  if (!MatchAnswers(options, events.albums(), &request.answers)) return kExitFailed;
  if (request.albums.empty()) {
    std::fprintf(stderr, "qzalbum: account %s lists no albums\n", options.number.c_str());
    return kExitFailed;
  }
  request.account = Utf8ToLocal(options.number);
  request.saveFolder = Utf8ToLocal(options.out.empty() ? CurrentFolder() : options.out);
  request.threadCount = std::to_string(options.threads);
  request.namingMode = options.saveMode;
  engine.setDownloadSettings(options.settings);
  engine.download(request);
  events.finishProgress();
  engine.downloader().tasks().pool().stop(0);
  const DownloadRun& run = engine.lastRun();
  if (options.settings.dryRun) return PrintPlanned(run);
  outcome->poolStarted = run.PoolStarted.load();
  outcome->photosFailed = run.PhotosFailed.load();
  outcome->albumsFailed = run.AlbumsFailed.load();
  outcome->photosReduced = run.PhotosReduced.load();
  outcome->syncError = run.SyncError;
  outcome->failureListError = run.FailureListError;
  if (!outcome->poolStarted)
    std::fprintf(stderr, "qzalbum: the download threads could not start\n");
  PrintFailureReasons(run.failures());
  PrintReduced(run);
  if (options.verbosity != Verbosity::kQuiet) {
    std::fprintf(stderr, "photos: found %d, handled %d, failed %d, retries %d; albums failed %d",
                 run.PhotosFound.load(), run.PhotosDone.load(), run.PhotosFailed.load(),
                 run.PhotosRetried.load(), run.AlbumsFailed.load());
    if (run.PhotosReduced.load() > 0 || run.PhotosEnlarged.load() > 0) {
      std::fprintf(stderr, "; smaller %d, replaced by larger %d", run.PhotosReduced.load(),
                   run.PhotosEnlarged.load());
    }
    std::fputc('\n', stderr);
  }
  if (!run.FailureListError.empty()) PrintFailures(run);
  if (!run.SyncError.empty())
    std::fprintf(stderr, "qzalbum: the final sync failed (%s)\n", run.SyncError.c_str());
  return ExitStatusOf(*outcome);
}

}  // namespace

int RunCli(Engine& engine, const ParsedCommandLine& parsed) {
  Options options;
  struct Wiper {
    Options& options;
    ~Wiper() { WipeAnswers(&options.answers); }
  } wiper{options};
  int code = ReadOptions(parsed, &options);
  if (code >= 0) return code;
  // No core dump or other process of the user may read an answer.
  if (!options.answers.empty()) KeepProcessPrivate();

  TerminalEvents window;
  window.setVerbosity(options.verbosity);
  engine.setFrontEnd(&window);
  // The front end goes before the engine's last event.
  struct Detach {
    Engine& engine;
    ~Detach() { engine.setFrontEnd(nullptr); }
  } detach{engine};

  if (!options.loginNumber.empty()) {
    const bool loggedIn = engine.web().speaksCurrentDialect()
                              ? LoginByQrOnTerminal(engine.web())
                              : LoginFromTerminal(engine, window, Utf8ToLocal(options.loginNumber));
    if (!loggedIn) return kExitFailed;
  }
  engine.listAlbums({Utf8ToLocal(options.number)});
  // The reason was shown as a message; a refused list is no empty table.
  if (engine.web().speaksCurrentDialect() && !engine.albumListError().empty()) return kExitFailed;
  RunOutcome outcome;
  outcome.listProblem = engine.albumListProblem();
  if (!outcome.listProblem.empty()) {
    std::fprintf(stderr, "qzalbum: cannot list the albums of %s: %s\n", options.number.c_str(),
                 outcome.listProblem.c_str());
    return ExitStatusOf(outcome);
  }
  if (options.command == kAlbumsCommand) {
    PrintAlbumList(window.albums(), options.json);
    return ExitStatusOf(outcome);
  }
  if (options.command == kPhotosCommand) {
    // A listing saves nothing: no progress to show.
    if (options.verbosity == Verbosity::kNormal) window.setVerbosity(Verbosity::kQuiet);
    return RunPhotos(engine, options, window.albums());
  }
  return RunDownload(engine, options, window, &outcome);
}

}  // namespace qz
