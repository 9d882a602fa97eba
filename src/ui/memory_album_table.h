// An album table held in memory: the table of the command line, and of the
// tests. Thread-safe.
#pragma once

#include <array>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ui/front_end.h"

namespace qz {

class MemoryAlbumTable : public AlbumTableOps {
 public:
  void removeAllRows() override;
  int appendRow(const std::string& text) override;
  void setCell(int row, int column, const std::string& text) override;
  std::vector<int> selectedRows() override;
  std::string cellText(int row, int column) override;
  int itemData(int row) override;

  int rowCount();
  /// Selects a row as a user would; rows that do not exist are ignored.
  void select(int row);

 private:
  std::mutex mutex_;
  std::vector<std::array<std::string, 5>> rows_;
  std::set<int> selected_;
};

}  // namespace qz
