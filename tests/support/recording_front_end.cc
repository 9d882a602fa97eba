#include "tests/support/recording_front_end.h"

#include <chrono>
#include <thread>

#include "frontend/thread_count_text.h"
#include "text/code_page.h"

namespace qz::testing {

void RecordingTable::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  rows_.clear();
  facts_.clear();
  selected_.clear();
}

void RecordingTable::add(const AlbumRow& row) {
  std::lock_guard<std::mutex> lock(mutex_);
  rows_.push_back({row.name, row.type, row.description, row.count, row.id});
  facts_.push_back(row.facts);
}

int RecordingTable::rowCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(rows_.size());
}

void RecordingTable::select(int row) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (row >= 0 && row < static_cast<int>(rows_.size())) selected_.insert(row);
}

void RecordingTable::select(std::initializer_list<int> rows) {
  for (int row : rows) select(row);
}

std::vector<int> RecordingTable::selectedRows() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::vector<int>(selected_.begin(), selected_.end());
}

std::string RecordingTable::cellText(int row, int column) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 4) return "";
  return CellText(rows_[row][column]);
}

std::string RecordingTable::cell(int row, int column) { return LocalToUtf8(cellText(row, column)); }

AlbumFacts RecordingTable::facts(int row) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (row < 0 || row >= static_cast<int>(facts_.size())) return {};
  return facts_[row];
}

std::string RecordingEvents::editText(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = edits_.find(id);
  return it == edits_.end() ? std::string() : it->second;
}

void RecordingEvents::setEditText(int id, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  edits_[id] = text;
}

void RecordingEvents::setComboIndex(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  combo_ = index;
}

int RecordingEvents::comboIndex() {
  std::lock_guard<std::mutex> lock(mutex_);
  return combo_;
}

void RecordingEvents::setStatus(int part, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  statuses_.emplace_back(part, text);
}

void RecordingEvents::clearAlbums() {
  if (table_ != nullptr) table_->clear();
}

void RecordingEvents::addAlbum(const AlbumRow& row) {
  if (table_ != nullptr) table_->add(row);
}

void RecordingEvents::showMessage(const std::string& text, const std::string& title) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.emplace_back(text, title);
}

void RecordingEvents::runtimeError(const std::string& message) {
  std::lock_guard<std::mutex> lock(mutex_);
  runtimeErrors_.push_back(message);
}

std::vector<std::string> RecordingEvents::runtimeErrors() {
  std::lock_guard<std::mutex> lock(mutex_);
  return runtimeErrors_;
}

void RecordingEvents::runEventsWhile(const std::function<bool()>& busy) {
  while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<std::string> RecordingEvents::statusHistory(int part) {
  std::vector<std::string> out;
  for (const std::string& text : statusTexts(part)) out.push_back(LocalToUtf8(text));
  return out;
}

std::string RecordingEvents::lastStatus(int part) {
  std::vector<std::string> history = statusHistory(part);
  return history.empty() ? std::string() : history.back();
}

std::vector<std::pair<int, std::string>> RecordingEvents::statuses() {
  std::lock_guard<std::mutex> lock(mutex_);
  return statuses_;
}

std::vector<std::string> RecordingEvents::statusTexts(int part) {
  std::vector<std::string> out;
  for (auto& [p, text] : statuses()) {
    if (p == part) out.push_back(text);
  }
  return out;
}

std::vector<std::string> RecordingEvents::messages() {
  std::vector<std::string> out;
  for (auto& [text, title] : messageBoxes())
    out.push_back(LocalToUtf8(title) + "|" + LocalToUtf8(text));
  return out;
}

std::vector<std::pair<std::string, std::string>> RecordingEvents::messageBoxes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

void RecordingEvents::clearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  statuses_.clear();
  messages_.clear();
}

LoginRequest LoginRequestFrom(RecordingEvents& events) {
  return {events.editText(kLoginNumberField), events.editText(kPasswordField)};
}

LoginReports LoginReportsTo(RecordingEvents& events) {
  LoginReports reports;
  reports.status = [&events](int part, const std::string& text) { events.setStatus(part, text); };
  reports.message = [&events](const std::string& text, const std::string& title) {
    events.showMessage(text, title);
  };
  return reports;
}

EngineOptions ClassicEngine(const std::string& hostPort) {
  EngineOptions options;
  options.dialect = ServiceDialect::kClassic;
  options.service = hostPort;
  return options;
}

RecordingFrontEnd::RecordingFrontEnd(const EngineOptions& options) : engine(options) {
  engine.setFrontEnd(&window);
}

RecordingFrontEnd::~RecordingFrontEnd() { engine.setFrontEnd(nullptr); }

AlbumListRequest RecordingFrontEnd::albumListRequest() {
  return {window.editText(kFriendNumberField)};
}

DownloadRequest RecordingFrontEnd::downloadRequest() {
  DownloadRequest request;
  request.account = window.editText(kFriendNumberField);
  for (int row : table.selectedRows())
    request.albums.push_back({table.cellText(row, 4), table.cellText(row, 0), table.facts(row)});
  request.saveFolder = window.editText(kSaveFolderField);
  // As the window reads its fields: the count's leading digits (none: 0).
  request.threads = ParseThreadCount(window.editText(kThreadCountField));
  request.naming = window.comboIndex() == 1 ? PhotoNaming::kByRandomName : PhotoNaming::kByTitle;
  // The gallery has tests of its own; these runs' messages are compared whole.
  request.gallery = gallery;
  return request;
}

}  // namespace qz::testing
