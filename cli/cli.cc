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
#include "cli/diagnostic.h"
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
  bool gallery = true;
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
  options->gallery = !parsed.has("no-gallery");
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

/// What the command could not do: the start of its messages of an album.
std::string CommandTask(const Options& options) {
  return options.command == kPhotosCommand ? "cannot list the photos" : "cannot download";
}

void ReportUnknownAlbum(const Options& options, const std::string& id) {
  ReportProblem(CommandTask(options), "account " + options.number + " has no album with id " + id);
}

/// The --answer values by album id; false, with the message, when one names
/// no album of the list.
bool MatchAnswers(const Options& options, const std::vector<AlbumRow>& albums,
                  std::map<std::string, std::string>* byId) {
  std::string unknown;
  if (AnswersByAlbumId(options.answers, albums, byId, &unknown)) return true;
  // The album named, never its answer.
  ReportProblem(CommandTask(options) + " with --answer",
                "account " + options.number + " has no album with id or name " + unknown);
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
    ReportProblem("cannot list the photos of album " + id, listed.error, LoginHint(listed.error));
    return kExitFailed;
  }
  PrintPhotoList(listed.photos, options.json);
  return kExitOk;
}

/// The photos a dry run found to fetch, one line each: album folder name,
/// title, address (TsvLine).
int PrintPlanned(const DownloadResult& run, Verbosity verbosity, bool lines) {
  const std::vector<PlannedPhoto>& planned = run.planned;
  // With --json the summary holds them instead of the lines.
  if (lines) {
    for (const PlannedPhoto& p : planned) {
      std::string album = p.albumFolder.substr(p.albumFolder.rfind('/') + 1);
      WriteText(stdout,
                TsvLine({LocalToUtf8(album), LocalToUtf8(p.title), LocalToUtf8(p.address)}));
    }
  }
  const int status = run.albumsFailed == 0 ? kExitOk : kExitFailed;
  if (verbosity != Verbosity::kQuiet || status != kExitOk)
    PrintText(stderr, "photos: found %d, to fetch %zu, saved before %d; albums failed %d\n",
              run.found, planned.size(), run.skipped, run.albumsFailed);
  return status;
}

/// Each distinct reason of the failed photos and albums once, with how many
/// it cost.
void PrintFailureReasons(const std::vector<FailedPhoto>& failures) {
  std::vector<std::pair<bool, std::string>> order;  // album?, reason
  std::map<std::pair<bool, std::string>, int> counts;
  for (const FailedPhoto& failure : failures) {
    const std::pair<bool, std::string> key{failure.album, failure.reason};
    if (counts[key]++ == 0) order.push_back(key);
  }
  for (const auto& key : order) {
    const int count = counts[key];
    const char* what =
        key.first ? (count == 1 ? " album" : " albums") : (count == 1 ? " photo" : " photos");
    ReportProblem(std::to_string(count) + what + " failed", key.second, LoginHint(key.second));
  }
}

/// The photos on disk at a smaller form, on stderr: not failed, not whole.
void PrintReduced(const DownloadResult& run) {
  const int count = run.smaller;
  if (count == 0) return;
  PrintText(stderr,
            "qzalbum: %d photo%s saved at a smaller size only: the list of largest pictures "
            "could not be read (a later run fetches the larger ones when it can)\n",
            count, count == 1 ? "" : "s");
}

/// The failures, on stderr, when the list file could not hold them.
void PrintFailures(const DownloadResult& run) {
  PrintText(stderr, "qzalbum: the failure list could not be written (%s); its lines:\n",
            TerminalText(run.failureListError).c_str());
  std::vector<FailedPhoto> entries = run.failures;
  entries.insert(entries.end(), run.reduced.begin(), run.reduced.end());
  // The lines as the list file would hold them.
  for (const FailedPhoto& f : entries) {
    PrintText(stderr, "%s\t%s\t%s\t%s\n", ListLineField(LocalToUtf8(f.albumFolder)).c_str(),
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
      PrintText(stderr, "qzalbum: account %s has no albums: nothing to download\n",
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
  request.gallery = options.gallery;
  const DownloadResult run = engine.download(request);
  events.finishProgress();
  if (options.dryRun) {
    const int status = PrintPlanned(run, options.verbosity, !options.json);
    if (options.json) WriteText(stdout, DownloadSummaryJson(run, options.number, status));
    return status;
  }
  outcome->poolStarted = run.poolStarted;
  outcome->photosFailed = run.failed;
  outcome->albumsFailed = run.albumsFailed;
  outcome->photosReduced = run.smaller;
  outcome->syncError = run.syncError;
  outcome->failureListError = run.failureListError;
  if (!outcome->poolStarted) PrintText(stderr, "qzalbum: the download threads could not start\n");
  PrintFailureReasons(run.failures);
  PrintReduced(run);
  if (options.verbosity != Verbosity::kQuiet) {
    PrintText(stderr, "photos: found %d, handled %d, failed %d, retries %d; albums failed %d",
              run.found, run.handled, run.failed, run.retried, run.albumsFailed);
    if (run.smaller > 0 || run.enlarged > 0) {
      PrintText(stderr, "; smaller %d, replaced by larger %d", run.smaller, run.enlarged);
    }
    WriteText(stderr, "\n");
  }
  if (!run.failureListError.empty()) PrintFailures(run);
  if (!run.syncError.empty())
    PrintText(stderr, "qzalbum: the final sync failed (%s)\n", TerminalText(run.syncError).c_str());
  const int status = ExitStatusOf(*outcome);
  if (options.json) WriteText(stdout, DownloadSummaryJson(run, options.number, status));
  // Quiet: the completion says what went wrong, or is not said at all.
  if (status != kExitOk) events.printHeldCompletion();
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
    const int status =
        engine.speaksCurrentDialect()
            ? LoginByQrOnTerminal(engine, window)
            : (LoginFromTerminal(engine, window, Utf8ToLocal(options.loginNumber)) ? kExitOk
                                                                                   : kExitFailed);
    if (status != kExitOk) return status;
  }
  // The result says why a list failed, in English: the window's message
  // box of it is not printed.
  window.setMessagesHeld(true);
  const AlbumListResult listed = engine.listAlbums({Utf8ToLocal(options.number)});
  window.setMessagesHeld(false);
  RunOutcome outcome;
  // A refused or incomplete list is no table, never an empty one.
  if (!listed.ok()) {
    outcome.listProblem = listed.error.reason.empty() ? listed.error.text : listed.error.reason;
    ReportProblem("cannot list the albums of " + options.number, outcome.listProblem,
                  LoginHint(outcome.listProblem));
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
