// The qzalbum command's hand-over to the window program (execv: same
// process, same arguments, the window's exit status).
#include "window_program.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace qz {

namespace {

// The path of the running command, from /proc/self/exe; empty when unknown.
std::string CommandPath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return std::string();
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

int StartWindowProgram(char** argv) {
  const std::string command = CommandPath();
  const size_t slash = command.rfind('/');
  if (slash == std::string::npos) {
    std::fprintf(stderr, "qzalbum: cannot find the window program (no path of this command)\n");
    return 2;
  }
  const std::string window = command.substr(0, slash + 1) + kWindowProgramFromCommand;
  setenv(kCommandPathVariable, command.c_str(), 1);
  execv(window.c_str(), argv);
  std::fprintf(stderr, "qzalbum: cannot start the window program %s: %s\n", window.c_str(),
               std::strerror(errno));
  return 2;
}

}  // namespace qz
