// The command line's system calls on Linux: stdio, isatty, TIOCGWINSZ and
// SIGWINCH, /dev/tty with termios, getcwd, mkdtemp and O_EXCL files of mode
// 0600.
#include "cli/console.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qz {
namespace {

// Lock-free, so that the handler may set it and any thread read it.
std::atomic<bool> resized{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void NoteResize(int) { resized.store(true); }

}  // namespace

bool WriteToStream(std::FILE* stream, std::string_view utf8, int* error) {
  errno = 0;
  if (std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size()) return true;
  *error = errno;
  return false;
}

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

int StderrColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool TerminalResized() {
  static std::atomic<bool> watching{false};
  if (!watching.exchange(true)) {
    struct sigaction action {};
    action.sa_handler = NoteResize;
    action.sa_flags = SA_RESTART;  // no system call of another thread fails for it
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGWINCH, &action, nullptr);
  }
  return resized.exchange(false);
}

bool StderrTakesEscapes() {
  const char* term = std::getenv("TERM");
  return StderrIsTerminal() && !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

bool StreamUsable(std::FILE* f) { return f != nullptr && ::fcntl(::fileno(f), F_GETFL) != -1; }

std::FILE* OpenTerminalForReading() { return std::fopen("/dev/tty", "re"); }

bool ReadHiddenLine(const char* prompt, std::string* line) {
  line->clear();
  std::FILE* tty = std::fopen("/dev/tty", "r+e");
  if (tty == nullptr) return false;
  int fd = ::fileno(tty);
  std::fprintf(tty, "%s", prompt);
  std::fflush(tty);
  termios saved{};
  bool quiet = ::tcgetattr(fd, &saved) == 0;
  if (quiet) {
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    silent.c_lflag |= ECHONL;
    quiet = ::tcsetattr(fd, TCSAFLUSH, &silent) == 0;
  }
  if (quiet) {  // never read a password that would echo
    int c;
    while ((c = std::fgetc(tty)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
    if (!line->empty() && line->back() == '\r') line->pop_back();
    ::tcsetattr(fd, TCSAFLUSH, &saved);
  }
  std::fclose(tty);
  return quiet;
}

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

std::string MakePrivateFolder(const std::string& stem) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
  return ::mkdtemp(dir.data()) != nullptr ? dir : std::string();
}

bool WriteNewPrivateFile(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = ::close(fd) == 0 && done == bytes.size();
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool ReplacePrivateFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  ::close(fd);
  return written == bytes.size();
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }
void RemoveFolder(const std::string& path) { ::rmdir(path.c_str()); }

}  // namespace qz
