#include "tests/support/recording_front_end.h"

#include <chrono>
#include <thread>

#include "text/code_page.h"

namespace qz::testing {

std::string RecordingWindow::editText(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = edits_.find(id);
  return it == edits_.end() ? std::string() : it->second;
}

void RecordingWindow::setEditText(int id, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  edits_[id] = text;
}

void RecordingWindow::setStatus(int part, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (part >= 0 && part < 3) statuses_[part].push_back(LocalToUtf8(text));
}

void RecordingWindow::setProgress(int, int) {}

int RecordingWindow::comboIndex() {
  std::lock_guard<std::mutex> lock(mutex_);
  return combo_;
}

void RecordingWindow::setComboIndex(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  combo_ = index;
}

void RecordingWindow::showMessage(const std::string& text, const std::string& title) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(LocalToUtf8(title) + "|" + LocalToUtf8(text));
}

void RecordingWindow::runEventsWhile(const std::function<bool()>& busy) {
  while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<std::string> RecordingWindow::statusHistory(int part) {
  std::lock_guard<std::mutex> lock(mutex_);
  return statuses_.at(part);
}

std::string RecordingWindow::lastStatus(int part) {
  std::lock_guard<std::mutex> lock(mutex_);
  return statuses_.at(part).empty() ? std::string() : statuses_.at(part).back();
}

std::vector<std::string> RecordingWindow::messages() {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::string RecordingTable::cell(int row, int column) { return LocalToUtf8(cellText(row, column)); }

}  // namespace qz::testing
