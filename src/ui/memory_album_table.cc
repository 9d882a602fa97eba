#include "ui/memory_album_table.h"

namespace qz {
namespace {

constexpr size_t kCellLimit = 259;  // bytes a cell read gives at most

}  // namespace

void MemoryAlbumTable::removeAllRows() {
  std::lock_guard<std::mutex> lock(mutex_);
  rows_.clear();
  selected_.clear();
}

int MemoryAlbumTable::appendRow(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  rows_.push_back({text, "", "", "", ""});
  return static_cast<int>(rows_.size()) - 1;
}

void MemoryAlbumTable::setCell(int row, int column, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 4) return;
  rows_[row][column] = text;
}

std::vector<int> MemoryAlbumTable::selectedRows() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::vector<int>(selected_.begin(), selected_.end());
}

std::string MemoryAlbumTable::cellText(int row, int column) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 4) return "";
  return rows_[row][column].substr(0, kCellLimit);
}

int MemoryAlbumTable::itemData(int /*row*/) { return 0; }

int MemoryAlbumTable::rowCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(rows_.size());
}

void MemoryAlbumTable::select(int row) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (row >= 0 && row < static_cast<int>(rows_.size())) selected_.insert(row);
}

}  // namespace qz
