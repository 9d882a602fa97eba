// Running the program's binaries from tests: one command to its end, or a
// server kept running until the object goes.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace qz::testing {

struct CommandResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out, err;
};

/// Runs argv with extra environment entries ("NAME=value") and stdin text;
/// kills it after timeoutSeconds.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env = {}, const std::string& input = "",
                         int timeoutSeconds = 120);

/// A background process whose first stdout line is read at start (a port).
class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();  ///< SIGTERM, then waits
  const std::string& firstLine() const { return firstLine_; }
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string firstLine_;
};

/// A command started with its stdout and stderr going to files in a folder
/// of the caller, to be signalled while it runs, then waited for.
class StartedCommand {
 public:
  StartedCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& outputFolder);
  ~StartedCommand();  ///< kills it when it still runs
  /// Sends it signal number.
  void signal(int number);
  /// Its end (killed after timeoutSeconds), with what it wrote.
  CommandResult wait(int timeoutSeconds = 120);

 private:
  pid_t pid_ = -1;
  std::string outPath_, errPath_;
};

/// build/bin/NAME, from the QZ_BIN_DIR the test runner sets.
std::string BinaryPath(const std::string& name);

}  // namespace qz::testing
