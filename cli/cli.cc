// qzalbum albums QQ / qzalbum download QQ ...: the album-list retrieval and
// the download command over the same engine as the window.
#include "cli/cli.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cli/album_answers.h"
#include "cli/cli_login.h"
#include "cli/download_summary.h"
#include "cli/console.h"
#include "cli/listing_output.h"
#include "cli/qr_terminal.h"
#include "cli/run_outcome.h"
#include "cli/terminal_events.h"
#include "engine/engine.h"
#include "engine/secrets.h"
#include "frontend/option_table.h"
#include "text/code_page.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

struct Options {
  int command = kAlbumsCommand;
  std::string number;
  bool all = false;
  std::vector<std::string> albums;
  std::string out;
  int threads = 20;
  PhotoNaming naming = PhotoNaming::kByTitle;
  std::string loginNumber;
  bool json = false;
  std::vector<GivenAnswer> answers;  // secrets: wiped when the run is over
  bool skipSaved = true;
  bool metadata = true;
  bool dryRun = false;
  Verbosity verbosity = Verbosity::kNormal;
};

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

/// Reads the parsed command line into *options; false, with *exitStatus
/// after the message, when it cannot be run.
bool ReadOptions(const ParsedCommandLine& parsed, Options* options, int* exitStatus) {
  const int command = parsed.subcommand;
  options->command = command;
  options->all = parsed.has("all");
  options->albums = parsed.all("album");
  options->out = parsed.value("out");
  options->naming =
      parsed.value("names") == "random" ? PhotoNaming::kByRandomName : PhotoNaming::kByTitle;
  options->loginNumber = parsed.value("login");
  options->json = parsed.has("json");
  options->skipSaved = !parsed.has("no-skip");
  options->metadata = !parsed.has("no-metadata");
  options->dryRun = parsed.has("dry-run");
  if (parsed.has("quiet") && parsed.has("verbose"))
    return Stop(ReportUsageError(command, "--quiet and --verbose exclude each other"), exitStatus);
  if (parsed.has("quiet")) options->verbosity = Verbosity::kQuiet;
  if (parsed.has("verbose")) options->verbosity = Verbosity::kVerbose;
  if (parsed.operands.empty())
    return Stop(ReportUsageError(command, "a QQ number is needed"), exitStatus);
  if (parsed.operands.size() > 1)
    return Stop(ReportUsageError(command, "unexpected argument " + parsed.operands[1]), exitStatus);
  options->number = parsed.operands[0];
  if (!IsDigits(options->number))
    return Stop(ReportUsageError(command, "a QQ number is needed"), exitStatus);
  if (!ReadThreadCount(parsed, &options->threads, exitStatus)) return false;
  if (parsed.has("login") && !IsDigits(options->loginNumber))
    return Stop(ReportUsageError(command, "--login needs a QQ number"), exitStatus);
  if (command == kDownloadCommand && options->all == !options->albums.empty())
    return Stop(ReportUsageError(command, "download needs --all or --album ID (not both)"),
                exitStatus);
  if (command == kPhotosCommand && options->albums.size() != 1)
    return Stop(ReportUsageError(command, "photos needs one --album ID"), exitStatus);
  std::string err;
  if (!ReadGivenAnswers(parsed.all("answer"), &options->answers, &err))
    return Stop(ReportUsageError(command, err), exitStatus);
  return true;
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

/// The albums named by --all / --album, in table order, as a selection of
/// those rows would give them; false when an id is unknown.
bool SelectAlbums(const Options& options, const std::vector<AlbumRow>& albums,
                  std::vector<SelectedAlbum>* selected) {
  std::vector<bool> chosen(albums.size(), options.all);
  for (const std::string& id : options.albums) {
    bool found = false;
    for (size_t row = 0; row < albums.size(); ++row) {
      if (albums[row].id == Utf8ToLocal(id)) {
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
    if (chosen[row]) selected->push_back({albums[row].id, albums[row].name, albums[row].facts});
  }
  return true;
}

int RunPhotos(Engine& engine, const Options& options, const std::vector<AlbumRow>& albums) {
  const std::string& id = options.albums[0];
  std::vector<SelectedAlbum> selected;
  if (!SelectAlbums(options, albums, &selected)) return kExitFailed;
  std::map<std::string, std::string> answers;
  AnswersWiper wiper{answers};
  if (!MatchAnswers(options, albums, &answers)) return kExitFailed;
  const PhotoListResult listed =
      engine.listPhotos(Utf8ToLocal(options.number), selected.front(), answers);
  if (!listed.ok) {
    std::fprintf(stderr, "qzalbum: album %s: %s\n", id.c_str(), TerminalText(listed.error).c_str());
    return kExitFailed;
  }
  PrintPhotoList(listed.photos, options.json);
  return kExitOk;
}

/// The photos a dry run found to fetch, one line each: album folder name,
/// title, address (TsvLine).
int PrintPlanned(const DownloadResult& run, bool lines) {
  const std::vector<PlannedPhoto>& planned = run.planned;
  for (const PlannedPhoto& p : lines ? planned : std::vector<PlannedPhoto>()) {
    std::string album = p.albumFolder.substr(p.albumFolder.rfind('/') + 1);
    std::fputs(TsvLine({LocalToUtf8(album), LocalToUtf8(p.title), LocalToUtf8(p.address)}).c_str(),
               stdout);
  }
  std::fflush(stdout);
  std::fprintf(stderr, "photos: found %d, to fetch %zu, saved before %d; albums failed %d\n",
               run.found, planned.size(), run.skipped, run.albumsFailed);
  return run.albumsFailed == 0 ? kExitOk : kExitFailed;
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
                 TerminalText(reason).c_str());
  }
}

/// The photos on disk at a smaller form, on stderr: not failed, not whole.
void PrintReduced(const DownloadResult& run) {
  const int count = run.smaller;
  if (count == 0) return;
  std::fprintf(stderr,
               "qzalbum: %d photo%s saved at a smaller size only: the list of largest pictures "
               "could not be read (a later run fetches the larger ones when it can)\n",
               count, count == 1 ? "" : "s");
}

/// The failures, on stderr, when the list file could not hold them.
void PrintFailures(const DownloadResult& run) {
  std::fprintf(stderr, "qzalbum: the failure list could not be written (%s); its lines:\n",
               TerminalText(run.failureListError).c_str());
  std::vector<FailedPhoto> entries = run.failures;
  entries.insert(entries.end(), run.reduced.begin(), run.reduced.end());
  // The lines as the list file would hold them.
  for (const FailedPhoto& f : entries) {
    std::fprintf(stderr, "%s\t%s\t%s\t%s\n", ListLineField(LocalToUtf8(f.albumFolder)).c_str(),
                 ListLineField(LocalToUtf8(f.title)).c_str(),
                 ListLineField(LocalToUtf8(f.address)).c_str(), ListLineField(f.reason).c_str());
  }
}

int RunDownload(Engine& engine, const Options& options, const std::vector<AlbumRow>& albums,
                TerminalEvents& events, RunOutcome* outcome) {
  DownloadRequest request;
  AnswersWiper wiper{request.answers};
  if (!SelectAlbums(options, albums, &request.albums)) return kExitFailed;
  if (!MatchAnswers(options, albums, &request.answers)) return kExitFailed;
  // Only --all selects nothing, of an account without albums: all of
  // nothing is done. The engine is not asked (it would call that no selection).
  if (request.albums.empty()) {
    if (options.verbosity != Verbosity::kQuiet)
      std::fprintf(stderr, "qzalbum: account %s has no albums: nothing to download\n",
                   options.number.c_str());
    return kExitOk;
  }
  request.account = Utf8ToLocal(options.number);
  // The folder's bytes as given, whatever their encoding.
  request.saveFolder = FileSystemToLocal(options.out.empty() ? CurrentFolder() : options.out);
  request.threads = options.threads;
  request.naming = options.naming;
  request.skipSaved = options.skipSaved;
  request.metadata = options.metadata;
  request.dryRun = options.dryRun;
  const DownloadResult run = engine.download(request);
  events.finishProgress();
  if (options.dryRun) {
    const int status = PrintPlanned(run, !options.json);
    if (options.json) std::fputs(DownloadSummaryJson(run, options.number, status).c_str(), stdout);
    return status;
  }
  outcome->poolStarted = run.poolStarted;
  outcome->photosFailed = run.failed;
  outcome->albumsFailed = run.albumsFailed;
  outcome->photosReduced = run.smaller;
  outcome->syncError = run.syncError;
  outcome->failureListError = run.failureListError;
  if (!outcome->poolStarted)
    std::fprintf(stderr, "qzalbum: the download threads could not start\n");
  PrintFailureReasons(run.failures);
  PrintReduced(run);
  if (options.verbosity != Verbosity::kQuiet) {
    std::fprintf(stderr, "photos: found %d, handled %d, failed %d, retries %d; albums failed %d",
                 run.found, run.handled, run.failed, run.retried, run.albumsFailed);
    if (run.smaller > 0 || run.enlarged > 0) {
      std::fprintf(stderr, "; smaller %d, replaced by larger %d", run.smaller, run.enlarged);
    }
    std::fputc('\n', stderr);
  }
  if (!run.failureListError.empty()) PrintFailures(run);
  if (!run.syncError.empty())
    std::fprintf(stderr, "qzalbum: the final sync failed (%s)\n",
                 TerminalText(run.syncError).c_str());
  const int status = ExitStatusOf(*outcome);
  if (options.json) std::fputs(DownloadSummaryJson(run, options.number, status).c_str(), stdout);
  return status;
}

}  // namespace

int RunCli(Engine& engine, const ParsedCommandLine& parsed) {
  Options options;
  struct Wiper {
    Options& options;
    ~Wiper() { WipeAnswers(&options.answers); }
  } wiper{options};
  int code = kExitOk;
  if (!ReadOptions(parsed, &options, &code)) return code;
  // No core dump or other process of the user may read an answer.
  if (!options.answers.empty()) KeepProcessPrivate();

  TerminalEvents window;
  window.setVerbosity(options.verbosity);
  engine.setFrontEnd(&window);
  // The way out of every command: the engine stops its workers, then the
  // front end goes before the engine's last event.
  struct Detach {
    Engine& engine;
    ~Detach() {
      engine.shutdown();
      engine.setFrontEnd(nullptr);
    }
  } detach{engine};

  if (!options.loginNumber.empty()) {
    const bool loggedIn = engine.speaksCurrentDialect()
                              ? LoginByQrOnTerminal(engine, window)
                              : LoginFromTerminal(engine, window, Utf8ToLocal(options.loginNumber));
    if (!loggedIn) return kExitFailed;
  }
  const AlbumListResult listed = engine.listAlbums({Utf8ToLocal(options.number)});
  // The reason was shown as a message; a refused list is no empty table.
  if (listed.error.kind == ListErrorKind::kFailed) return kExitFailed;
  RunOutcome outcome;
  if (listed.error.kind == ListErrorKind::kIncomplete) outcome.listProblem = listed.error.text;
  if (!outcome.listProblem.empty()) {
    std::fprintf(stderr, "qzalbum: cannot list the albums of %s: %s\n", options.number.c_str(),
                 TerminalText(outcome.listProblem).c_str());
    return ExitStatusOf(outcome);
  }
  if (options.command == kAlbumsCommand) {
    PrintAlbumList(listed.rows, options.json);
    return ExitStatusOf(outcome);
  }
  if (options.command == kPhotosCommand) {
    // A listing saves nothing: no progress to show.
    if (options.verbosity == Verbosity::kNormal) window.setVerbosity(Verbosity::kQuiet);
    return RunPhotos(engine, options, listed.rows);
  }
  return RunDownload(engine, options, listed.rows, window, &outcome);
}

}  // namespace qz
