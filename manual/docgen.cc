// qzalbum-docgen: writes the manual pages and completion scripts at build time
// from the command-line tables of qzalbum and qzalbum-sim.
//   qzalbum-docgen man PROGRAM SECTIONS_FILE OUT
//   qzalbum-docgen completion PROGRAM OUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/option_table.h"
#include "manual/bash_completion.h"
#include "manual/man_page.h"
#include "sim/sim_command_line.h"

namespace {

const qz::CommandLineSpec* SpecOf(const std::string& program) {
  if (program == "qzalbum") return &qz::QzalbumCommandLine();
  if (program == "qzalbum-sim") return &qz::SimCommandLine();
  return nullptr;
}

const char* SummaryOf(const std::string& program) {
  return program == "qzalbum" ? "download whole QZone photo albums in bulk"
                              : "a substitute of the QZone photo service on 127.0.0.1";
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const qz::CommandLineSpec* grammar = argc > 2 ? SpecOf(argv[2]) : nullptr;
  std::string text;
  if (what == "man" && grammar != nullptr && argc == 5) {
    std::ifstream in(argv[3], std::ios::binary);
    std::ostringstream sections;
    sections << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "qzalbum-docgen: cannot read %s\n", argv[3]);
      return 1;
    }
    text = qz::ManPage(
        *grammar, {SummaryOf(argv[2]), std::string(argv[2]) + " " + QZ_VERSION, sections.str()});
  } else if (what == "completion" && grammar != nullptr && argc == 4) {
    text = qz::BashCompletion(*grammar);
  } else {
    std::fputs(
        "usage: qzalbum-docgen man PROGRAM SECTIONS_FILE OUT\n"
        "       qzalbum-docgen completion PROGRAM OUT\n",
        stderr);
    return 2;
  }
  if (WriteFile(argv[argc - 1], text)) return 0;
  std::fprintf(stderr, "qzalbum-docgen: cannot write %s\n", argv[argc - 1]);
  return 1;
}
