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
#include "cli/cli_login.h"
#include "cli/headless_front_end.h"
#include "download/download_command.h"
#include "download/download_run.h"
#include "download/task_queue.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"
#include "web/endpoints.h"

namespace qz {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: qzalbum albums QQ [--login QQ] [--service HOST[:PORT]]\n"
    "       qzalbum download QQ (--all | --album ID ...) [--out DIR] [--threads N]\n"
    "                        [--names title|random] [--login QQ] [--service HOST[:PORT]]\n"
    "       qzalbum            (opens the window)\n"
    "The password for --login is read from the terminal or QZALBUM_PASSWORD.\n";

struct Options {
  std::string command;
  std::string number;
  bool all = false;
  std::vector<std::string> albums;
  std::string out;
  std::string threads = "20";
  int saveMode = 0;
  std::string loginNumber;
  std::string service;
};

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "qzalbum: %s\n%s", message.c_str(), kUsage);
  return kExitUsage;
}

/// Parses argv into *options; returns an exit code, or -1 to go on.
int ParseOptions(int argc, char** argv, Options* options) {
  options->command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--all") {
      options->all = true;
    } else if (arg == "--album") {
      if (!value(&v)) return UsageError("--album needs an album id");
      options->albums.push_back(v);
    } else if (arg == "--out") {
      if (!value(&options->out)) return UsageError("--out needs a folder");
    } else if (arg == "--threads") {
      if (!value(&options->threads) || !IsDigits(options->threads))
        return UsageError("--threads needs a number");
    } else if (arg == "--names") {
      if (!value(&v) || (v != "title" && v != "random"))
        return UsageError("--names is title or random");
      options->saveMode = v == "title" ? 0 : 1;
    } else if (arg == "--login") {
      if (!value(&options->loginNumber) || !IsDigits(options->loginNumber))
        return UsageError("--login needs a QQ number");
    } else if (arg == "--service") {
      if (!value(&options->service) || options->service.empty())
        return UsageError("--service needs HOST[:PORT]");
    } else if (!arg.empty() && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else if (options->number.empty()) {
      options->number = arg;
    } else {
      return UsageError("unexpected argument " + arg);
    }
  }
  if (!IsDigits(options->number)) return UsageError("a QQ number is needed");
  if (options->command == "albums" && (options->all || !options->albums.empty()))
    return UsageError("albums takes no album selection");
  if (options->command == "download" && options->all == !options->albums.empty())
    return UsageError("download needs --all or --album ID (not both)");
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

bool IsCliInvocation(int argc, char** argv) {
  if (argc < 2) return false;
  std::string first = argv[1];
  return first == "albums" || first == "download" || first == "help" || first == "--help" ||
         first == "-h";
}

int RunCli(int argc, char** argv) {
  std::string first = argv[1];
  if (first == "help" || first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  Options options;
  int code = ParseOptions(argc, argv, &options);
  if (code >= 0) return code;

  if (!options.service.empty()) {
    SetServiceOverride(options.service);
  } else {
    LoadServiceFromEnvironment();
  }
  static HeadlessWindow window;
  static HeadlessTable table;
  InstallFrontEnd(&window, &table);

  if (!options.loginNumber.empty()) {
    window.setEditText(kLoginNumberEdit, Utf8ToLocal(options.loginNumber));
    if (!LoginFromTerminal(window)) return kExitFailed;
  }
  window.setEditText(kFriendNumberEdit, Utf8ToLocal(options.number));
  AlbumListWorker();
  if (!AlbumListProblem().empty()) {
    std::fprintf(stderr, "qzalbum: the album list is incomplete (%s)\n",
                 AlbumListProblem().c_str());
    return kExitFailed;
  }
  if (options.command == "albums") {
    PrintAlbums(table);
    return kExitOk;
  }
  return RunDownload(options, window, table);
}

}  // namespace qz
