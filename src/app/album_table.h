// The album table of the main window: a report view of the albums found,
// whose selection drives the download.
#pragma once

#include <string>
#include <vector>

#include "ui/front_end.h"

class QTableWidget;
class QWidget;

namespace qz {

class DialogUnits;

/// Longest text cellText gives, in bytes.
inline constexpr size_t kCellTextLimit = 259;

/// Makes the table as a child of parent: position 5,190, 495 x 137 px, five
/// columns ("相册名称" 80, "类型" 50, "相册简介" 220, "数量" 50, "id" 0),
/// grid lines, full-row extended selection not drawn without focus, never
/// sorted.
QTableWidget* CreateAlbumTable(QWidget* parent, const DialogUnits& units);

/// AlbumTableOps over that table. Every call may come from any thread; it is
/// carried out on the table's thread and the caller waits.
class QtAlbumTable final : public AlbumTableOps {
 public:
  explicit QtAlbumTable(QTableWidget* table) : table_(table) {}
  void removeAllRows() override;
  int appendRow(const std::string& text) override;
  void setCell(int row, int column, const std::string& text) override;
  std::vector<int> selectedRows() override;
  std::string cellText(int row, int column) override;
  int itemData(int row) override;

 private:
  QTableWidget* table_;
};

}  // namespace qz
