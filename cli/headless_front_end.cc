#include "cli/headless_front_end.h"

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <thread>

#include "text/code_page.h"

namespace qz {
namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

HeadlessWindow::HeadlessWindow() : terminal_(::isatty(STDERR_FILENO) == 1) {}

std::string HeadlessWindow::editText(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = edits_.find(id);
  return it == edits_.end() ? std::string() : it->second;
}

void HeadlessWindow::setEditText(int id, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  edits_[id] = text;
}

void HeadlessWindow::setStatus(int part, const std::string& text) {
  if (part < 0 || part > 2) return;
  std::lock_guard<std::mutex> lock(mutex_);
  status_[part] = text;
}

std::string HeadlessWindow::status(int part) {
  std::lock_guard<std::mutex> lock(mutex_);
  return part >= 0 && part <= 2 ? status_[part] : std::string();
}

int HeadlessWindow::comboIndex() { return combo_.load(); }

void HeadlessWindow::showMessage(const std::string& text, const std::string& /*title*/) {
  std::lock_guard<std::mutex> lock(printMutex_);
  if (barOpen_) std::fputc('\n', stderr);
  barOpen_ = false;
  std::fprintf(stderr, "%s\n", LocalToUtf8(text).c_str());
}

void HeadlessWindow::setProgress(int done, int found) {
  done_ = done;
  found_ = found;
  if (!progressShown_) return;
  // Workers must not wait here: print at most a few times a second, and
  // skip when another thread is printing.
  long long now = NowMs();
  long long last = lastPrintMs_.load();
  long long interval = terminal_ ? 100 : 1000;
  if (now - last < interval || !lastPrintMs_.compare_exchange_strong(last, now)) return;
  printProgress(done, found, false);
}

void HeadlessWindow::finishProgress() {
  if (found_.load() == 0 && done_.load() == 0) return;
  printProgress(done_.load(), found_.load(), true);
}

void HeadlessWindow::printProgress(int done, int found, bool final) {
  std::unique_lock<std::mutex> lock(printMutex_, std::try_to_lock);
  if (!final && !lock.owns_lock()) return;
  if (final && !lock.owns_lock()) lock.lock();
  if (!terminal_) {
    std::fprintf(stderr, "%d/%d\n", done, found);
    return;
  }
  constexpr int kWidth = 30;
  int filled = found > 0 ? static_cast<int>(static_cast<long long>(kWidth) * done / found) : 0;
  if (filled > kWidth) filled = kWidth;
  std::string bar(filled, '#');
  bar.append(kWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %d/%d", bar.c_str(), done, found);
  barOpen_ = !final;
  if (final) std::fputc('\n', stderr);
  std::fflush(stderr);
}

void HeadlessWindow::runEventsWhile(const std::function<bool()>& busy) {
  while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace qz
