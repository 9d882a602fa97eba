#include "cli/terminal_events.h"

#include <chrono>
#include <cstdio>

#include "cli/console.h"
#include "text/code_page.h"
#include "text/terminal_text.h"
#include "ui/runtime_error.h"

namespace qz {
namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalEvents::TerminalEvents() : terminal_(StderrIsTerminal()) {}

void TerminalEvents::showMessage(const std::string& text, const std::string& /*title*/) {
  // The completion message follows the final count of the run.
  finishProgress();
  // Quiet: only a completion that reports no failure is left out.
  static const std::string kAllSaved = LocalText("下载完毕!");
  if (verbosity_ == Verbosity::kQuiet && text == kAllSaved) return;
  if (messagesHeld_) return;
  std::lock_guard<std::mutex> lock(printMutex_);
  closeBar();
  // A message may quote the service: its lines stay, no control of it does.
  std::fprintf(stderr, "%s\n", TerminalText(LocalToUtf8(text), true).c_str());
}

void TerminalEvents::photoHandled(const std::string& albumFolder, const std::string& title,
                                  const std::string& reason) {
  if (verbosity_ != Verbosity::kVerbose) return;
  const std::string name = TerminalText(LocalToUtf8(albumFolder) + "/" + LocalToUtf8(title));
  std::lock_guard<std::mutex> lock(printMutex_);
  closeBar();
  if (reason.empty()) {
    std::fprintf(stderr, "saved %s\n", name.c_str());
  } else {
    std::fprintf(stderr, "failed %s: %s\n", name.c_str(), TerminalText(reason).c_str());
  }
}

void TerminalEvents::runtimeError(const std::string& message) {
  std::lock_guard<std::mutex> lock(printMutex_);
  closeBar();
  PrintRuntimeError(message);
}

void TerminalEvents::closeBar() {
  if (barOpen_) std::fputc('\n', stderr);
  barOpen_ = false;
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
    std::fprintf(stderr, "%d/%d\n", done, found);
    return;
  }
  constexpr int kWidth = 30;
  int filled = found > 0 ? static_cast<int>(static_cast<long long>(kWidth) * done / found) : 0;
  if (filled > kWidth) filled = kWidth;
  std::string bar(filled, '#');
  bar.append(kWidth - filled, '.');
  std::string detail;
  {
    std::lock_guard<std::mutex> detailLock(mutex_);
    detail = detail_;
  }
  // Erase to the end of the line: the detail may be shorter than before.
  std::fprintf(stderr, "\r[%s] %d/%d  %s\x1b[K", bar.c_str(), done, found, detail.c_str());
  barOpen_ = !final;
  if (final) std::fputc('\n', stderr);
  std::fflush(stderr);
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
