// qzalbum albums QQ / qzalbum download QQ ...: the album-list retrieval and
// the download command over the same engine as the window.
#include "cli/cli.h"

#include <limits.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/album_list.h"
#include "catalogue/current_album_list.h"
#include "cli/cli_login.h"
#include "cli/headless_front_end.h"
#include "cli/option_table.h"
#include "cli/qr_terminal.h"
#include "download/download_command.h"
#include "download/download_run.h"
#include "download/task_queue.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

struct Options {
  int command = kAlbumsCommand;
  std::string number;
  bool all = false;
  std::vector<std::string> albums;
  std::string out;
  std::string threads = "20";
  int saveMode = 0;
  std::string loginNumber;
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
  if (parsed.has("threads")) options->threads = parsed.value("threads");
  options->saveMode = parsed.value("names") == "random" ? 1 : 0;
  options->loginNumber = parsed.value("login");
  if (parsed.operands.empty()) return ReportUsageError(command, "a QQ number is needed");
  if (parsed.operands.size() > 1)
    return ReportUsageError(command, "unexpected argument " + parsed.operands[1]);
  options->number = parsed.operands[0];
  if (!IsDigits(options->number)) return ReportUsageError(command, "a QQ number is needed");
  if (!IsDigits(options->threads)) return ReportUsageError(command, "--threads needs a number");
  if (parsed.has("login") && !IsDigits(options->loginNumber))
    return ReportUsageError(command, "--login needs a QQ number");
  if (command == kDownloadCommand && options->all == !options->albums.empty())
    return ReportUsageError(command, "download needs --all or --album ID (not both)");
  return -1;
}

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

void PrintAlbums(HeadlessTable& table) {
  for (int row = 0; row < table.rowCount(); ++row) {
    std::string line;
    for (int column = 0; column < 5; ++column) {
      if (column > 0) line += '\t';
      line += LocalToUtf8(table.cellText(row, column));
    }
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
}

/// Selects the rows named by --all / --album; false when an id is unknown.
bool SelectAlbums(const Options& options, HeadlessTable& table) {
  for (int row = 0; row < table.rowCount(); ++row) {
    if (options.all) table.select(row);
  }
  for (const std::string& id : options.albums) {
    bool found = false;
    for (int row = 0; row < table.rowCount(); ++row) {
      if (table.cellText(row, 4) == Utf8ToLocal(id)) {
        table.select(row);
        found = true;
      }
    }
    if (!found) {
      std::fprintf(stderr, "qzalbum: account %s has no album with id %s\n", options.number.c_str(),
                   id.c_str());
      return false;
    }
  }
  return true;
}

/// The failures, on stderr, when the list file could not hold them.
void PrintFailures(const DownloadRun& run) {
  std::fprintf(stderr, "qzalbum: the failure list could not be written (%s); not saved:\n",
               run.FailureListError.c_str());
  for (const FailedPhoto& f : run.failures()) {
    std::fprintf(stderr, "%s\t%s\t%s\t%s\n", LocalToUtf8(f.albumFolder).c_str(),
                 LocalToUtf8(f.title).c_str(), LocalToUtf8(f.address).c_str(), f.reason.c_str());
  }
}

int RunDownload(const Options& options, HeadlessWindow& window, HeadlessTable& table) {
  if (!SelectAlbums(options, table)) return kExitFailed;
  if (table.selectedRows().empty()) {
    std::fprintf(stderr, "qzalbum: account %s lists no albums\n", options.number.c_str());
    return kExitFailed;
  }
  window.setEditText(kSaveFolderEdit,
                     Utf8ToLocal(options.out.empty() ? CurrentFolder() : options.out));
  window.setEditText(kThreadCountEdit, options.threads);
  window.setComboIndex(options.saveMode);
  InstallDownloadHandlers();
  StartDownload();
  window.finishProgress();
  TaskPool().stop(0);
  const DownloadRun& run = CurrentRun();
  std::fprintf(stderr, "photos: found %d, handled %d, failed %d, retries %d; albums failed %d\n",
               run.PhotosFound.load(), run.PhotosDone.load(), run.PhotosFailed.load(),
               run.PhotosRetried.load(), run.AlbumsFailed.load());
  if (!run.FailureListError.empty()) PrintFailures(run);
  if (!run.SyncError.empty())
    std::fprintf(stderr, "qzalbum: the final sync failed (%s)\n", run.SyncError.c_str());
  const bool whole = run.PhotosFailed.load() == 0 && run.AlbumsFailed.load() == 0 &&
                     run.SyncError.empty() && run.FailureListError.empty();
  return whole ? kExitOk : kExitFailed;
}

}  // namespace

int ReportUsageError(int subcommand, const std::string& message) {
  const CommandLineSpec& spec = QzalbumCommandLine();
  std::fprintf(stderr, "qzalbum: %s\n%sRun 'qzalbum%s%s --help' for more.\n", message.c_str(),
               UsageText(spec, subcommand).c_str(), subcommand == 0 ? "" : " ",
               spec.subcommands[subcommand].name);
  return kExitUsage;
}

void ApplyConnectionOptions(const ParsedCommandLine& parsed) {
  LoadServiceFromEnvironment();
  if (!parsed.value("service").empty()) SetServiceOverride(parsed.value("service"));
}

int RunCli(const ParsedCommandLine& parsed) {
  Options options;
  int code = ReadOptions(parsed, &options);
  if (code >= 0) return code;

  static HeadlessWindow window;
  static HeadlessTable table;
  InstallFrontEnd(&window, &table);

  if (!options.loginNumber.empty()) {
    window.setEditText(kLoginNumberEdit, Utf8ToLocal(options.loginNumber));
    const bool loggedIn =
        SpeaksCurrentDialect() ? LoginByQrOnTerminal() : LoginFromTerminal(window);
    if (!loggedIn) return kExitFailed;
  }
  window.setEditText(kFriendNumberEdit, Utf8ToLocal(options.number));
  AlbumListWorker();
  // The reason was shown as a message; a refused list is no empty table.
  if (SpeaksCurrentDialect() && !LastAlbumListError().empty()) return kExitFailed;
  if (!AlbumListProblem().empty()) {
    std::fprintf(stderr, "qzalbum: the album list is incomplete (%s)\n",
                 AlbumListProblem().c_str());
    return kExitFailed;
  }
  if (options.command == kAlbumsCommand) {
    PrintAlbums(table);
    return kExitOk;
  }
  return RunDownload(options, window, table);
}

}  // namespace qz
