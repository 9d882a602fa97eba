// The album table over a QTableWidget.
#include "app/album_table.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <set>

#include "app/dialog_units.h"
#include "app/on_window_thread.h"
#include "app/qt_text.h"

namespace qz {
namespace {

constexpr int kColumns = 5;

QFont TableFont() {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(12);
  return font;
}

void AddColumns(QTableWidget* table, const DialogUnits& units) {
  static const struct {
    const char* heading;
    int width;
  } columns[kColumns] = {
      {"相册名称", 80}, {"类型", 50}, {"相册简介", 220}, {"数量", 50}, {"id", 0}};
  table->setColumnCount(kColumns);
  QStringList headings;
  for (const auto& column : columns) headings << QString::fromUtf8(column.heading);
  table->setHorizontalHeaderLabels(headings);
  for (int i = 0; i < kColumns; ++i) table->setColumnWidth(i, units.pixels(columns[i].width));
}

// Selection is not drawn while the table lacks the focus.
void HideInactiveSelection(QTableWidget* table) {
  QPalette palette = table->palette();
  palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                   palette.brush(QPalette::Inactive, QPalette::Base));
  palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   palette.brush(QPalette::Inactive, QPalette::Text));
  table->setPalette(palette);
}

}  // namespace

QTableWidget* CreateAlbumTable(QWidget* parent, const DialogUnits& units) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QStringLiteral("AlbumTable"));
  table->setGeometry(units.pixels(5), units.pixels(190), units.pixels(495), units.pixels(137));
  table->setFont(TableFont());
  table->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  table->setShowGrid(true);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSortingEnabled(false);
  table->setWordWrap(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(units.pixels(17));
  QHeaderView* header = table->horizontalHeader();
  header->setMinimumSectionSize(0);
  header->setStretchLastSection(false);
  header->setSectionsClickable(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  AddColumns(table, units);
  HideInactiveSelection(table);
  return table;
}

void QtAlbumTable::removeAllRows() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    facts_.clear();
  }
  CallOnWindowThread(table_, [this] {
    table_->setRowCount(0);
    table_->viewport()->repaint();
  });
}

int QtAlbumTable::appendRow(const std::string& text) {
  const QString shown = ToQString(text);
  return CallOnWindowThread(table_, [this, &shown] {
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* item = new QTableWidgetItem(shown);
    table_->setItem(row, 0, item);
    return row;
  });
}

void QtAlbumTable::setCell(int row, int column, const std::string& text) {
  const QString shown = ToQString(text);
  CallOnWindowThread(table_, [this, row, column, &shown] {
    if (row < 0 || row >= table_->rowCount() || column < 0 || column >= kColumns) return;
    if (QTableWidgetItem* item = table_->item(row, column)) {
      item->setText(shown);
    } else {
      table_->setItem(row, column, new QTableWidgetItem(shown));
    }
  });
}

std::vector<int> QtAlbumTable::selectedRows() {
  return CallOnWindowThread(table_, [this] {
    std::set<int> rows;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection()) {
      for (int row = range.top(); row <= range.bottom(); ++row) rows.insert(row);
    }
    return std::vector<int>(rows.begin(), rows.end());
  });
}

std::string QtAlbumTable::cellText(int row, int column) {
  if (row < 0) return std::string();
  const QString text = CallOnWindowThread(table_, [this, row, column] {
    const QTableWidgetItem* item = table_->item(row, column);
    return item != nullptr ? item->text() : QString();
  });
  // The cut may split a double-byte character; ToQString turns such a tail
  // into U+FFFD should the text come back to the window.
  return CellText(ToLocalText(text));
}

void QtAlbumTable::addAlbum(const AlbumRow& album) {
  int row = appendRow(album.name);
  setCell(row, 0, album.name);
  if (!album.type.empty()) setCell(row, 1, album.type);
  setCell(row, 2, album.description);
  setCell(row, 3, album.count);
  setCell(row, 4, album.id);
  std::lock_guard<std::mutex> lock(mutex_);
  if (facts_.size() <= static_cast<size_t>(row)) facts_.resize(row + 1);
  facts_[row] = album.facts;
}

AlbumFacts QtAlbumTable::facts(int row) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (row < 0 || static_cast<size_t>(row) >= facts_.size()) return {};
  return facts_[row];
}

}  // namespace qz
