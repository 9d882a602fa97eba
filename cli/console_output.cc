// The command line's one way to print, and the check of stdout at the end:
// a listing that did not reach its file is no success.
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "cli/cli.h"
#include "cli/console.h"

namespace qz {
namespace {

std::mutex outMutex;
int outError = 0;        // guarded by outMutex: the first failure on stdout
bool outClosed = false;  // guarded by outMutex: CloseStdout ran

void KeepError(int error) {
  if (outError == 0) outError = error != 0 ? error : EIO;
}

}  // namespace

void WriteText(std::FILE* stream, std::string_view utf8) {
  if (stream != stdout) {
    int ignored = 0;  // stderr has nowhere to tell its own failure
    WriteToStream(stream, utf8, &ignored);
    return;
  }
  std::lock_guard<std::mutex> lock(outMutex);
  if (outError != 0 || outClosed) return;
  int error = 0;
  if (!WriteToStream(stream, utf8, &error)) KeepError(error);
}

void PrintText(std::FILE* stream, const char* format, ...) {
  char small[512];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  std::string text;
  if (static_cast<size_t>(length) < sizeof small) {
    text.assign(small, static_cast<size_t>(length));
  } else {
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  WriteText(stream, text);
}

bool CloseStdout(std::string* reason, bool* closedPipe) {
  std::lock_guard<std::mutex> lock(outMutex);
  if (outClosed) return outError == 0;
  outClosed = true;
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) KeepError(errno);
  // A stream that was never open (started with >&-) held nothing: a write
  // into it failed above already.
  errno = 0;
  if (std::fclose(stdout) != 0 && errno != EBADF) KeepError(errno);
  *closedPipe = outError == EPIPE;
  if (outError == 0) return true;
  *reason = std::strerror(outError);
  return false;
}

int StatusAfterOutput(int status) {
  std::string reason;
  bool closedPipe = false;
  if (CloseStdout(&reason, &closedPipe)) return status;
  if (!closedPipe) PrintText(stderr, "qzalbum: cannot write the output: %s\n", reason.c_str());
  return kExitFailed;
}

}  // namespace qz
