#include "tests/support/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace qz::testing {
namespace {

std::vector<char*> CStrings(std::vector<std::string>& items) {
  std::vector<char*> out;
  for (std::string& s : items) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

/// Forks and execs argv with stdin/stdout/stderr on the given descriptors.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int in, int out, int err) {
  // An entry of env replaces the inherited one of the same name.
  auto named = [&env](const char* entry) {
    for (const std::string& own : env) {
      const size_t eq = own.find('=');
      if (eq != std::string::npos && std::strncmp(entry, own.c_str(), eq + 1) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> fullEnv;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!named(*e)) fullEnv.emplace_back(*e);
  }
  fullEnv.insert(fullEnv.end(), env.begin(), env.end());
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = CStrings(fullEnv);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setpgid(0, 0);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

}  // namespace

std::string BinaryPath(const std::string& name) {
  const char* dir = std::getenv("QZ_BIN_DIR");
  return std::string(dir != nullptr ? dir : "build/bin") + "/" + name;
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& input, int timeoutSeconds) {
  CommandResult result;
  int inPipe[2], outPipe[2], errPipe[2];
  if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
      ::pipe2(errPipe, O_CLOEXEC) != 0)
    return result;
  pid_t pid = Spawn(argv, env, inPipe[0], outPipe[1], errPipe[1]);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (!input.empty()) {
    ssize_t ignored = ::write(inPipe[1], input.data(), input.size());
    (void)ignored;
  }
  ::close(inPipe[1]);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    if (::poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, n);
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  if (open > 0) ::kill(-pid, SIGKILL);
  for (pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

StartedCommand::StartedCommand(const std::vector<std::string>& argv,
                               const std::vector<std::string>& env, const std::string& outputFolder)
    : outPath_(outputFolder + "/stdout"), errPath_(outputFolder + "/stderr") {
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (in >= 0 && out >= 0 && err >= 0) pid_ = Spawn(argv, env, in, out, err);
  for (int fd : {in, out, err})
    if (fd >= 0) ::close(fd);
}

StartedCommand::~StartedCommand() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

void StartedCommand::signal(int number) {
  if (pid_ > 0) ::kill(pid_, number);
}

CommandResult StartedCommand::wait(int timeoutSeconds) {
  CommandResult result;
  if (pid_ <= 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(pid_, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    ::usleep(20000);
  if (ended == 0) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadFile(outPath_);
  result.err = ReadFile(errPath_);
  return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
  int outPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return;
  int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_ = Spawn(argv, {}, devNull, outPipe[1], 2);
  ::close(outPipe[1]);
  ::close(devNull);
  out_ = outPipe[0];
  // The first line, within a few seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd = {out_, POLLIN, 0};
    if (::poll(&fd, 1, 100) <= 0) continue;
    char c;
    if (::read(out_, &c, 1) != 1 || c == '\n') break;
    firstLine_ += c;
  }
}

BackgroundProcess::~BackgroundProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) ::close(out_);
}

}  // namespace qz::testing
