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

#include "sim/sim_server.h"

namespace {

const char kUsage[] =
    "usage: qzalbum-sim [--port N] [--generate ALBUMS,PHOTOS,BYTES] [--tricky]\n"
    "                   [--seed N] [--photo-base URL] [--photo-list-host HOST]\n"
    "                   [--fault KIND:FAULT=PCT]... [--slow-ms N] [--missing ALBUM/N]...\n"
    "                   [--captcha CODE] [--export DIR] [--url-list FILE] [--stats]\n"
    "  KIND  route | albums | photos-list | photo | all\n"
    "  FAULT 500 | 503 | 429 | reset-before | reset-mid | short | slow |\n"
    "        redirect-same | redirect-file | redirect-dead | empty | cut-picture |\n"
    "        trickle | silent\n"
    "Without --generate it serves the sample account 10001 (password qzalbum).\n"
    "--url-list FILE: one album b1 of the addresses in FILE (one a line), served\n"
    "elsewhere; titles are the file names without their extension.\n";

struct Flags {
  qz::SimOptions options;
  bool generate = false, stats = false;
  qz::GenerateSpec want;
  std::string exportDir;
  std::string urlList;
};

bool ParseNumber(const char* text, uint64_t* value) {
  char* end = nullptr;
  *value = std::strtoull(text, &end, 10);
  return *text != '\0' && *end == '\0';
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

// Reads one flag at argv[*i] (and its value); false on a usage error.
bool ParseFlag(int argc, char** argv, int* i, Flags* flags) {
  const std::string flag = argv[*i];
  if (flag == "--tricky") return flags->want.trickyTitles = true;
  if (flag == "--stats") return flags->stats = true;
  if (*i + 1 >= argc) return false;
  const char* value = argv[++*i];
  uint64_t number = 0;
  qz::SimOptions& options = flags->options;
  if (flag == "--port")
    return ParseNumber(value, &number) && number < 65536 && (options.port = int(number), true);
  if (flag == "--seed")
    return ParseNumber(value, &options.seed) && (flags->want.seed = options.seed, true);
  if (flag == "--slow-ms")
    return ParseNumber(value, &number) && (options.faults.slowMs = int(number), true);
  if (flag == "--generate") return flags->generate = ParseGenerate(value, &flags->want);
  if (flag == "--photo-base") return options.photoBase = value, true;
  if (flag == "--photo-list-host") return options.photoListHost = value, true;
  if (flag == "--captcha") return options.fixedCaptcha = value, true;
  if (flag == "--export") return flags->exportDir = value, true;
  if (flag == "--url-list") return flags->urlList = value, true;
  if (flag == "--missing") return options.faults.missingPhotos.push_back(value), true;
  if (flag == "--fault") return qz::ParseFault(value, &options.faults);
  return false;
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
  Flags flags;
  for (int i = 1; i < argc; ++i) {
    if (!ParseFlag(argc, argv, &i, &flags)) {
      std::fprintf(stderr, "qzalbum-sim: bad argument %s\n%s", argv[i], kUsage);
      return 2;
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
