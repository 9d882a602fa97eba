// A front end for login tests: edits set by the test, status writes and
// message boxes recorded. Thread-safe. A login service reaches it through
// LoginRequestFrom and LoginReportsTo; it is not installed process-wide.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ui/front_end.h"

namespace qz::testing {

class RecordingWindow final : public MainWindowOps, public AlbumTableOps {
 public:
  std::string editText(int id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = edits_.find(id);
    return it == edits_.end() ? std::string() : it->second;
  }
  void setEditText(int id, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    edits_[id] = text;
  }
  void setStatus(int part, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_.emplace_back(part, text);
  }
  int comboIndex() override { return 0; }
  void showMessage(const std::string& text, const std::string& title) override {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.emplace_back(text, title);
  }
  void runEventsWhile(const std::function<bool()>& busy) override {
    while (busy()) {
    }
  }

  void removeAllRows() override {}
  int appendRow(const std::string&) override { return 0; }
  void setCell(int, int, const std::string&) override {}
  std::vector<int> selectedRows() override { return {}; }
  std::string cellText(int, int) override { return {}; }
  int itemData(int) override { return 0; }

  /// Every status write, in order, as (part, text).
  std::vector<std::pair<int, std::string>> statuses() {
    std::lock_guard<std::mutex> lock(mutex_);
    return statuses_;
  }
  /// The texts written to one part, in order.
  std::vector<std::string> statusTexts(int part) {
    std::vector<std::string> out;
    for (auto& [p, text] : statuses()) {
      if (p == part) out.push_back(text);
    }
    return out;
  }
  /// Message boxes shown, as (text, title).
  std::vector<std::pair<std::string, std::string>> messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  void clearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_.clear();
    messages_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<int, std::string> edits_;
  std::vector<std::pair<int, std::string>> statuses_;
  std::vector<std::pair<std::string, std::string>> messages_;
};

}  // namespace qz::testing
