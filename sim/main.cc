// qzalbum-sim: the substitute photo service on 127.0.0.1.
//
// Prints the bound port alone on the first line of stdout, then serves until
// SIGINT or SIGTERM. With --export DIR it writes the corpus's photos for a
// stock web server instead and exits.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/option_parser.h"
#include "sim/sim_server.h"

namespace {

constexpr qz::SubcommandSpec kCommands[] = {
    {"", "", "serve the photo service on 127.0.0.1 (the port on the first line of stdout)",
     "Without --generate it serves the sample account 10001 (password qzalbum), in\n"
     "both dialects on one port: the classic GBK lists and today's JSON lists behind\n"
     "a QR-code login (which the substitute confirms by itself after a few polls).\n"
     "--fault KIND:FAULT=PCT, KIND one of route | albums | photos-list | photo | all,\n"
     "  FAULT one of 500 | 503 | 429 | reset-before | reset-mid | short | slow |\n"
     "  redirect-same | redirect-file | redirect-dead | empty | cut-picture |\n"
     "  trickle | silent.\n"
     "--url-list FILE: one album b1 of the addresses in FILE (one a line), served\n"
     "  elsewhere; titles are the file names without their extension.\n"},
};

constexpr qz::OptionSpec kOptions[] = {
    {"help", 'h', nullptr, nullptr, "show this help and exit", 1},
    {"port", 0, "N", nullptr, "port to listen on (0: a free one)", 1},
    {"generate", 0, "ALBUMS,PHOTOS,BYTES", nullptr, "serve a generated corpus", 1},
    {"tricky", 0, nullptr, nullptr, "generated titles with awkward characters", 1},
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
};

constexpr qz::CommandLineSpec kCommandLine = {"qzalbum-sim", kCommands, kOptions};

struct Flags {
  qz::SimOptions options;
  bool generate = false, stats = false;
  qz::GenerateSpec want;
  std::string exportDir;
  std::string urlList;
};

bool ParseNumber(const std::string& text, uint64_t* value) {
  char* end = nullptr;
  *value = std::strtoull(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0';
}

bool ParseGenerate(const std::string& text, qz::GenerateSpec* want) {
  unsigned long long albums = 0, photos = 0, bytes = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%llu,%llu,%llu%c", &albums, &photos, &bytes, &tail) != 3) {
    return false;
  }
  want->albums = int(albums);
  want->photosPerAlbum = int(photos);
  want->photoBytes = bytes;
  return albums > 0 && albums < 100000 && photos < 10000000;
}

// Applies one option with its value; false when the value is not valid.
bool ApplyOption(const std::string& name, const std::string& value, Flags* flags) {
  uint64_t number = 0;
  qz::SimOptions& options = flags->options;
  if (name == "tricky") return flags->want.trickyTitles = true;
  if (name == "stats") return flags->stats = true;
  if (name == "port")
    return ParseNumber(value, &number) && number < 65536 && (options.port = int(number), true);
  if (name == "seed")
    return ParseNumber(value, &options.seed) && (flags->want.seed = options.seed, true);
  if (name == "slow-ms")
    return ParseNumber(value, &number) && (options.faults.slowMs = int(number), true);
  if (name == "generate") return flags->generate = ParseGenerate(value, &flags->want);
  if (name == "photo-base") return options.photoBase = value, true;
  if (name == "photo-list-host") return options.photoListHost = value, true;
  if (name == "captcha") return options.fixedCaptcha = value, true;
  if (name == "export") return flags->exportDir = value, true;
  if (name == "url-list") return flags->urlList = value, true;
  if (name == "missing") return options.faults.missingPhotos.push_back(value), true;
  if (name == "fault") return qz::ParseFault(value, &options.faults);
  if (name == "damaged") return options.damagedPhotoEntries = true;
  if (name == "album-layout") return options.albumLayout = value, true;
  if (name == "qr-plan") return options.qrPlan = value, true;
  if (!ParseNumber(value, &number) || number > 1000000) return false;
  if (name == "album-page") return (options.albumPageSize = int(number)) > 0;
  if (name == "photo-page") return (options.photoPageSize = int(number)) > 0;
  if (name == "qr-polls") return options.qrWaitPolls = int(number), true;
  if (name == "rate-limit") return options.rateLimitedLists = int(number), true;
  if (name == "firewall") return options.firewallBlockedLists = int(number), true;
  return false;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "qzalbum-sim: %s\n%sRun 'qzalbum-sim --help' for more.\n", message.c_str(),
               qz::UsageText(kCommandLine, 0).c_str());
  return 2;
}

int Serve(Flags& flags) {
  // Signals are taken by sigwait below; the server's threads inherit the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  flags.options.recordRequests = false;
  qz::SimServer server(std::move(flags.options));
  if (!server.start()) {
    std::fprintf(stderr, "qzalbum-sim: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("%d\n", server.port());
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  if (flags.stats) std::fputs(server.stats().toText().c_str(), stderr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qz::ParsedCommandLine parsed;
  std::string err;
  if (!qz::ParseCommandLine(kCommandLine, argc, argv, &parsed, &err)) return UsageError(err);
  if (parsed.has("help")) {
    std::fputs(qz::HelpText(kCommandLine, 0).c_str(), stdout);
    return 0;
  }
  if (!parsed.operands.empty()) return UsageError("unexpected argument " + parsed.operands[0]);
  Flags flags;
  for (const auto& [name, values] : parsed.values) {
    for (const std::string& value : values) {
      if (!ApplyOption(name, value, &flags)) return UsageError("bad value for --" + name);
    }
  }
  if (!flags.urlList.empty()) {
    if (!qz::UrlListCorpus(flags.urlList, &flags.options.corpus)) {
      std::fprintf(stderr, "qzalbum-sim: cannot read %s\n", flags.urlList.c_str());
      return 1;
    }
  } else {
    flags.options.corpus = flags.generate ? qz::GenerateCorpus(flags.want) : qz::SampleCorpus();
  }
  if (!flags.exportDir.empty()) {
    if (qz::ExportPhotos(flags.options.corpus, flags.exportDir)) return 0;
    std::fprintf(stderr, "qzalbum-sim: cannot write %s\n", flags.exportDir.c_str());
    return 1;
  }
  return Serve(flags);
}
