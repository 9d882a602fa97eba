#include "cli/terminal_events.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/console.h"
#include "cli/progress_line.h"
#include "text/code_page.h"
#include "text/display_columns.h"
#include "text/terminal_text.h"
#include "ui/runtime_error.h"

namespace qz {
namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

/// A terminal that takes no redrawn line: TERM=dumb (an editor's shell, a
/// log that records a terminal).
bool DumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

}  // namespace

TerminalEvents::TerminalEvents() : terminal_(StderrIsTerminal() && !DumbTerminal()) {}

void TerminalEvents::showMessage(const std::string& text, const std::string& /*title*/) {
  // The completion message follows the final count of the run.
  finishProgress();
  // A message may quote the service: its lines stay, no control of it does.
  const std::string shown = TerminalText(LocalToUtf8(text), true) + "\n";
  if (messagesHeld_) return;
  // Quiet: the completion waits for the run's outcome (printHeldCompletion).
  static const std::string kCompleted = LocalText("下载完毕!");
  if (verbosity_ == Verbosity::kQuiet && text.compare(0, kCompleted.size(), kCompleted) == 0) {
    std::lock_guard<std::mutex> lock(printMutex_);
    heldCompletion_ = shown;
    return;
  }
  std::lock_guard<std::mutex> lock(printMutex_);
  closeBar();
  WriteText(stderr, shown);
}

void TerminalEvents::printHeldCompletion() {
  std::lock_guard<std::mutex> lock(printMutex_);
  closeBar();
  WriteText(stderr, heldCompletion_);
  heldCompletion_.clear();
}

void TerminalEvents::photoHandled(const std::string& albumFolder, const std::string& title,
                                  const std::string& savedName, const std::string& reason) {
  if (verbosity_ != Verbosity::kVerbose) return;
  // A saved photo by the file it went into; a failed one by its title.
  const std::string& name = reason.empty() ? savedName : title;
  const std::string path = TerminalText(LocalToUtf8(albumFolder) + "/" + LocalToUtf8(name));
  std::lock_guard<std::mutex> lock(printMutex_);
  closeBar();
  if (reason.empty()) {
    PrintText(stderr, "saved %s\n", path.c_str());
  } else {
    PrintText(stderr, "failed %s: %s\n", path.c_str(), TerminalText(reason).c_str());
  }
}

void TerminalEvents::runtimeError(const std::string& message) {
  std::lock_guard<std::mutex> lock(printMutex_);
  closeBar();
  WriteText(stderr, RuntimeErrorLines(message));
}

void TerminalEvents::closeBar() {
  if (barOpen_) WriteText(stderr, "\n");
  barOpen_ = false;
  barColumns_ = 0;
}

void TerminalEvents::setProgressDetail(const std::string& text) {
  if (!terminal_) return;
  std::string utf8 = LocalToUtf8(text);
  std::lock_guard<std::mutex> lock(mutex_);
  detail_.swap(utf8);
}

void TerminalEvents::setProgress(int done, int found) {
  done_ = done;
  found_ = found;
  if (found == 0) {  // a new run: nothing to show yet
    std::lock_guard<std::mutex> lock(printMutex_);
    progressEnded_ = false;
    return;
  }
  if (verbosity_ == Verbosity::kQuiet) return;
  // Workers must not wait here: print at most a few times a second, and
  // skip when another thread is printing.
  long long now = NowMs();
  long long last = lastPrintMs_.load();
  long long interval = terminal_ ? 100 : 1000;
  // A new width is drawn at once.
  if (terminal_ && TerminalResized()) interval = 0;
  if (now - last < interval || !lastPrintMs_.compare_exchange_strong(last, now)) return;
  printProgress(done, found, false);
}

void TerminalEvents::finishProgress() {
  if (verbosity_ == Verbosity::kQuiet || found_.load() == 0) return;
  printProgress(done_.load(), found_.load(), true);
}

void TerminalEvents::printProgress(int done, int found, bool final) {
  std::unique_lock<std::mutex> lock(printMutex_, std::try_to_lock);
  if (!final && !lock.owns_lock()) return;
  if (final && !lock.owns_lock()) lock.lock();
  if (progressEnded_) return;
  progressEnded_ = final;
  if (!terminal_) {
    PrintText(stderr, "%d/%d\n", done, found);
    return;
  }
  std::string detail;
  {
    std::lock_guard<std::mutex> detailLock(mutex_);
    detail = detail_;
  }
  const int columns = StderrColumns();
  std::string line = ProgressLine(done, found, detail, columns);
  // Spaces over the rest of the line drawn before, as far as the terminal
  // is wide: no escape sequence needed.
  const size_t room = static_cast<size_t>(columns > 0 ? columns : kAssumedColumns) - 1;
  const size_t drawn = DisplayColumns(line);
  const size_t cover = std::min(barColumns_, room);
  if (drawn < cover) line.append(cover - drawn, ' ');
  barColumns_ = drawn;
  WriteText(stderr, "\r" + line + (final ? "\n" : ""));
  barOpen_ = !final;
  if (final) barColumns_ = 0;
}

void TerminalEvents::runEventsWhile(const std::function<bool()>& busy) {
  // Sleeps until the engine says the run may have ended (wake), rather than
  // waking every millisecond to look: a thousand timer wake-ups a second
  // cost a twentieth of the CPU of a one-thread run of small photos. The
  // timeout looks again at what nobody wakes for (another program's lock on
  // the folder).
  std::unique_lock<std::mutex> lock(wakeMutex_);
  while (true) {
    if (waitHook_) waitHook_();
    if (!busy()) break;
    woken_.wait_for(lock, std::chrono::milliseconds(10));
  }
}

void TerminalEvents::wake() {
  // Taken and let go: a waiter between its look at busy() and its sleep
  // holds the mutex, so this call's notify cannot come before that sleep.
  { std::lock_guard<std::mutex> hold(wakeMutex_); }
  woken_.notify_all();
}

void TerminalEvents::loggedIn(const LoginResult& result) {
  // Under the wait's own lock, notify included: the waiter returns (and may
  // end this object) only once this call has let go of it.
  std::lock_guard<std::mutex> hold(wakeMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    login_ = result;
    loginEnded_ = true;
  }
  woken_.notify_all();
}

LoginResult TerminalEvents::runLogin(const std::function<void()>& login) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loginEnded_ = false;
  }
  login();
  runEventsWhile([this] {
    std::lock_guard<std::mutex> lock(mutex_);
    return !loginEnded_;
  });
  std::lock_guard<std::mutex> lock(mutex_);
  return login_;
}

void TerminalEvents::verificationImage(const std::string& bytes) {
  const TerminalLoginView* view = loginView_.load();
  if (view != nullptr && view->verificationImage) view->verificationImage(bytes);
}

void TerminalEvents::verificationEnded() {
  const TerminalLoginView* view = loginView_.load();
  if (view != nullptr && view->verificationEnded) view->verificationEnded();
}

void TerminalEvents::qrCode(const std::string& png) {
  const TerminalLoginView* view = loginView_.load();
  if (view != nullptr && view->qrCode) view->qrCode(png);
}

void TerminalEvents::qrState(QrState state, const std::string& text) {
  const TerminalLoginView* view = loginView_.load();
  if (view != nullptr && view->qrState) view->qrState(state, text);
}

}  // namespace qz
