// The album table of the main window: a report view of the albums found,
// whose selection drives the download.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "ui/engine_events.h"

class QTableWidget;
class QWidget;

namespace qz {

class DialogUnits;

/// Makes the table as a child of parent: position 5,190, 495 x 137 px, five
/// columns ("相册名称" 80, "类型" 50, "相册简介" 220, "数量" 50, "id" 0),
/// grid lines, full-row extended selection not drawn without focus, never
/// sorted.
QTableWidget* CreateAlbumTable(QWidget* parent, const DialogUnits& units);

/// The operations on that table. Every call may come from any thread; it is
/// carried out on the table's thread and the caller waits.
class QtAlbumTable final {
 public:
  explicit QtAlbumTable(QTableWidget* table) : table_(table) {}
  void removeAllRows();
  /// Appends a row whose column 0 shows text; returns its 0-based index.
  int appendRow(const std::string& text);
  void setCell(int row, int column, const std::string& text);
  /// One album as a row: name, type (left out when empty), description,
  /// count, id.
  void addAlbum(const AlbumRow& row);
  /// 0-based indexes of the selected rows, ascending.
  std::vector<int> selectedRows();
  /// Text of one cell cut to kCellTextLimit bytes; empty for a row below 0.
  std::string cellText(int row, int column);
  /// What the listing said of the album of a row added by addAlbum (none
  /// for other rows).
  AlbumFacts facts(int row);

 private:
  QTableWidget* table_;
  std::mutex mutex_;
  std::vector<AlbumFacts> facts_;  // by row; guarded by mutex_
};

}  // namespace qz
