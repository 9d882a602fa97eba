// The rows of qzalbum's command line.
#include "frontend/option_table.h"

#include <iterator>
#include <string_view>
#include <vector>

namespace qz {
namespace {

// --login as each dialect does it.
constexpr char kQrLoginHelp[] =
    "log in first, by a QR code to scan with the QQ app (with --api classic by password)";
constexpr char kPasswordLoginHelp[] =
    "log in first, with the password from QZALBUM_PASSWORD or the terminal";

constexpr SubcommandSpec kSubcommands[] = {
    {"", "", "open the window", ""},
    {"albums", "QQ", "list the albums of account QQ",
     "One line per album, tab-separated: name, type, description, photo count, id.\n"
     "With --json one JSON array of objects: name, type, description, count, id.\n"},
    {"download", "QQ (--all | --album ID ...)", "download albums of account QQ",
     "Saves the albums under DIR/QQ/album-name/. Exit status 0 when every photo was\n"
     "saved, 1 when some failed (listed in DIR/QQ/下载失败清单.txt), 2 on a usage error.\n"},
    {"photos", "QQ --album ID", "list the photos of one album of account QQ",
     "One line per photo, tab-separated: title, address, key. Saves nothing.\n"
     "With --json one JSON array of objects: title, url, key.\n"},
};

constexpr OptionSpec kOptions[] = {
    {"help", 'h', nullptr, nullptr, "show this help and exit", kForAll},
    {"version", 0, nullptr, nullptr, "show the version and exit", kForAll},
    {"quiet", 'q', nullptr, nullptr, "print errors only", kForHeadless},
    {"verbose", 'v', nullptr, nullptr, "print one line per photo, with the reason of a failure",
     kForHeadless},
    {"login", 0, "QQ", nullptr, kQrLoginHelp, kForHeadless},
    {"service", 0, "HOST[:PORT]", nullptr,
     "connect to HOST for the service's hosts, over plain HTTP (or QZALBUM_SERVICE)", kForAll},
    {"api", 0, "current|classic", "current|classic",
     "dialect of the service (default current, or QZALBUM_API)", kForAll},
    {"cookies", 0, "FILE", nullptr,
     "log in with browser cookies: a cookies.txt or one Cookie header line", kForAll},
    {"settings", 0, "FILE", nullptr,
     "read the defaults of options from FILE, not qzalbum.conf", kForAll},
    {"no-settings", 0, nullptr, nullptr, "read no settings file", kForAll},
    {"proxy", 0, "URL", nullptr, "connect through this proxy (default: direct)", kForAll},
    {"limit-rate", 0, "RATE", nullptr,
     "receive at most RATE bytes a second in all (suffix k or M: 500k, 2M)", kForAll},
    {"retries", 0, "N", nullptr, "tries again after a failed request, 0 to 100 (default 4)",
     kForAll},
    {"timeout", 0, "SECONDS", nullptr,
     "longest wait to connect or for the next bytes of an answer (default 90)", kForAll},
    {"log", 0, "FILE", nullptr,
     "append one line per request to FILE: time, method, address, status, bytes, ms, outcome",
     kForAll},
    {"all", 0, nullptr, nullptr, "download every album", kForDownload},
    {"album", 0, "ID", nullptr, "the album with this id (repeatable for download)",
     kForDownload | kForPhotos},
    {"answer", 0, "ALBUM=TEXT", nullptr,
     "the password or answer of a locked album, by id or name (repeatable)",
     kForDownload | kForPhotos},
    {"json", 0, nullptr, nullptr,
     "print one JSON array (UTF-8) instead of lines; download: one JSON object at the end",
     kForAlbums | kForPhotos | kForDownload},
    {"out", 0, "DIR", nullptr, "save folder (download default: the current folder)",
     kForWindow | kForDownload},
    // The bound is kThreadCountBound (ui/engine_requests.h).
    {"threads", 0, "N", nullptr, "download threads, 1 to 64 (default 20)",
     kForWindow | kForDownload},
    {"names", 0, "title|random", "title|random", "photo file names (default title)",
     kForWindow | kForDownload},
    {"no-skip", 0, nullptr, nullptr,
     "fetch every photo again, also those an earlier run saved (new names for them)", kForDownload},
    {"no-metadata", 0, nullptr, nullptr,
     "write no 相册信息.json (the album and its photos' descriptions and times) into the album "
     "folders",
     kForWindow | kForDownload},
    {"no-gallery", 0, nullptr, nullptr,
     "write no index.html pages to look at the albums in a browser", kForWindow | kForDownload},
    {"dry-run", 0, nullptr, nullptr,
     "print the photos that would be fetched (album, title, address); save nothing", kForDownload},
};

constexpr CommandLineSpec kCommandLine = {"qzalbum", kSubcommands, kOptions};

}  // namespace

const CommandLineSpec& QzalbumCommandLine() { return kCommandLine; }

const CommandLineSpec& ClassicDialectCommandLine() {
  static const std::vector<OptionSpec> options = [] {
    std::vector<OptionSpec> rows(std::begin(kOptions), std::end(kOptions));
    for (OptionSpec& row : rows) {
      if (std::string_view(row.longName) == "login") row.help = kPasswordLoginHelp;
    }
    return rows;
  }();
  static const CommandLineSpec grammar = {kCommandLine.program, kCommandLine.subcommands, options};
  return grammar;
}

}  // namespace qz
