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

#include "frontend/option_parser.h"
#include "sim/sim_command_line.h"
#include "sim/sim_server.h"
#include "sim/variant.h"

namespace {

struct Flags {
  qz::SimOptions options;
  bool generate = false, stats = false, describe = false;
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
  if (name == "describe") return flags->describe = true;
  if (name == "variant") return ParseNumber(value, &options.variant);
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
               qz::UsageText(qz::SimCommandLine(), 0).c_str());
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
  if (!qz::ParseCommandLine(qz::SimCommandLine(), argc, argv, &parsed, &err))
    return UsageError(err);
  if (parsed.has("help")) {
    std::fputs(qz::HelpText(qz::SimCommandLine(), 0).c_str(), stdout);
    return 0;
  }
  if (parsed.has("version")) {
    std::printf("qzalbum-sim %s\n", QZ_VERSION);
    return 0;
  }
  if (!parsed.operands.empty()) return UsageError("unexpected argument " + parsed.operands[0]);
  Flags flags;
  for (const auto& [name, values] : parsed.values) {
    for (const std::string& value : values) {
      if (!ApplyOption(name, value, &flags)) return UsageError("bad value for --" + name);
    }
  }
  if (flags.describe) {
    std::printf("%s\n", qz::PickVariant(flags.options.variant).describe().c_str());
    return 0;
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
