// The rows of qzalbum-sim's command line.
#include "sim/sim_command_line.h"

namespace qz {
namespace {

constexpr SubcommandSpec kCommands[] = {
    {"", "", "serve the photo service on 127.0.0.1 (the port on the first line of stdout)",
     "Without --generate it serves the sample account 10001 (password qzalbum), in\n"
     "both dialects on one port: the classic GBK lists and today's JSON lists behind\n"
     "a QR-code login (which the substitute confirms by itself after a few polls).\n"
     "--fault KIND:FAULT=PCT, KIND one of route | albums | photos-list | photo | all,\n"
     "  FAULT one of 500 | 503 | 429 | reset-before | reset-mid | short | slow |\n"
     "  redirect-same | redirect-file | redirect-dead | empty | cut-picture |\n"
     "  trickle | silent.\n"
     "--url-list FILE: one album b1 of the addresses in FILE (one a line), served\n"
     "  elsewhere; titles are the file names without their extension.\n"
     "--variant N (N > 0) picks, repeatably, how today's lists are written (flags as\n"
     "  1, \"1\" or true, off flags left out, numbers as strings, origin or origin_url,\n"
     "  escaped or stray backslashes in addresses, videos) and which faults they carry\n"
     "  (lying page or album counts, an endless or a growing list, HTML pages for\n"
     "  some photos, a failing floatview list); --describe prints the picks. In every\n"
     "  variant what a client sends amiss (g_tk, cookies, Referer, parameters,\n"
     "  another album's qq_photo_key, a followed check_sig redirect) is counted as\n"
     "  strict-failures in --stats, each miss on a line \"strict ...\".\n"},
};

constexpr OptionSpec kOptions[] = {
    {"help", 'h', nullptr, nullptr, "show this help and exit", 1},
    {"version", 0, nullptr, nullptr, "show the version and exit", 1},
    {"port", 0, "N", nullptr, "port to listen on (0: a free one)", 1},
    {"generate", 0, "ALBUMS,PHOTOS,BYTES", nullptr, "serve a generated corpus", 1},
    {"tricky", 0, nullptr, nullptr, "generated titles and album names with awkward characters", 1},
    {"seed", 0, "N", nullptr, "seed of the generated corpus and of the faults", 1},
    {"photo-base", 0, "URL", nullptr, "photo addresses under URL (another server)", 1},
    {"photo-list-host", 0, "HOST", nullptr, "host named for the photo lists", 1},
    {"fault", 0, "KIND:FAULT=PCT", nullptr, "inject a fault into a share of requests", 1},
    {"slow-ms", 0, "N", nullptr, "delay of the slow fault", 1},
    {"missing", 0, "ALBUM/N", nullptr, "photo N of ALBUM answers 404 (repeatable)", 1},
    {"captcha", 0, "CODE", nullptr, "draw this verification code instead of a random one", 1},
    {"export", 0, "DIR", nullptr, "write the corpus's photos to DIR and exit", 1},
    {"url-list", 0, "FILE", nullptr, "serve one album of the addresses in FILE", 1},
    {"stats", 0, nullptr, nullptr, "print request counts on stderr at the end", 1},
    {"album-layout", 0, "sort|class|plain", "sort|class|plain",
     "JSON dialect: where album-list pages hold the albums", 1},
    {"album-page", 0, "N", nullptr, "JSON dialect: most albums in one page", 1},
    {"photo-page", 0, "N", nullptr, "JSON dialect: most photos in one page", 1},
    {"qr-plan", 0, "confirm|expire|refuse", "confirm|expire|refuse",
     "JSON dialect: how QR-code logins go (default confirm)", 1},
    {"qr-polls", 0, "N", nullptr, "JSON dialect: polls answered 'not scanned' first (default 2)",
     1},
    {"rate-limit", 0, "N", nullptr, "JSON dialect: the first N list requests answer -10000", 1},
    {"firewall", 0, "N", nullptr, "JSON dialect: the first N list requests answer HTTP 403", 1},
    {"damaged", 0, nullptr, nullptr, "JSON dialect: photo-list pages carry broken entries", 1},
    {"variant", 0, "N", nullptr, "JSON dialect: forms, counts and faults picked from N (0: plain)",
     1},
    {"describe", 0, nullptr, nullptr, "print what --variant picked and exit", 1},
};

constexpr CommandLineSpec kCommandLine = {"qzalbum-sim", kCommands, kOptions};

}  // namespace

const CommandLineSpec& SimCommandLine() { return kCommandLine; }

}  // namespace qz
