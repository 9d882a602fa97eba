// The album table's operations, and calls into the window from other threads.
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/status_line.h"
#include "fake_desktop.h"
#include "shown_window.h"
#include "text/code_page.h"
#include "ui/front_end.h"

namespace qz {
namespace {

void FillRows(int count) {
  for (int i = 0; i < count; ++i) {
    const int row = Table().appendRow("album" + std::to_string(i));
    Table().setCell(row, 4, "id" + std::to_string(i));
  }
}

class AlbumTableTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = testing::ShownMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void appendKeepsOrderAndItemData() {
    FillRows(3);
    QCOMPARE(window_->albumTable()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(Table().cellText(row, 0), "album" + std::to_string(row));
      QCOMPARE(Table().itemData(row), 0);
    }
    QCOMPARE(Table().appendRow("last"), 3);
  }

  void selectionIsAscendingWhateverTheClickOrder() {
    FillRows(6);
    QTableWidget* table = window_->albumTable();
    table->setFocus();
    for (int row : {2, 0, 5}) {
      const QRect cell = table->visualRect(table->model()->index(row, 0));
      QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    }
    QCOMPARE(Table().selectedRows(), (std::vector<int>{0, 2, 5}));
    table->clearSelection();
    QVERIFY(Table().selectedRows().empty());
  }

  void cellTextLimitsAndBounds_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expectedBytes");
    QTest::newRow("300-byte name cut to 259") << 0 << 0 << 259;
    QTest::newRow("short cell whole") << 0 << 4 << 5;
    QTest::newRow("row below 0 empty") << -1 << 0 << 0;
    QTest::newRow("row past the end empty") << 7 << 0 << 0;
    QTest::newRow("unset cell empty") << 0 << 2 << 0;
  }
  void cellTextLimitsAndBounds() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, expectedBytes);
    const std::string name(300, 'n');
    Table().appendRow(name);
    Table().setCell(0, 4, "12345");
    const std::string text = Table().cellText(row, column);
    QCOMPARE(int(text.size()), expectedBytes);
    if (column == 0) QCOMPARE(text, name.substr(0, text.size()));
  }

  void hiddenIdColumnIsReadable() {
    FillRows(2);
    QTableWidget* table = window_->albumTable();
    QCOMPARE(table->columnWidth(4), 0);
    QCOMPARE(Table().cellText(1, 4), std::string("id1"));
  }

  void textsKeepEveryCharacter() {
    const std::string name = LocalText("家人照片😀 사진");
    Table().appendRow(name);
    QCOMPARE(window_->albumTable()->item(0, 0)->text(), QStringLiteral("家人照片😀 사진"));
    QCOMPARE(Table().cellText(0, 0), name);
  }

  void removeAllRowsEmptiesTheTable() {
    FillRows(4);
    window_->albumTable()->selectRow(1);
    Table().removeAllRows();
    QCOMPARE(window_->albumTable()->rowCount(), 0);
    QVERIFY(Table().selectedRows().empty());
  }

  // A worker fills the table and reads and writes edits while the window
  // thread serves it from runEventsWhile.
  void callsFromAWorkerThread() {
    window_->edit(1010)->setText(QStringLiteral("10001"));
    std::atomic<bool> done{false};
    std::string friendNumber, readBack;
    std::vector<int> rows;
    std::thread worker([&] {
      friendNumber = Window().editText(1010);
      for (int i = 0; i < 50; ++i) {
        rows.push_back(Table().appendRow("w" + std::to_string(i)));
        Table().setCell(rows.back(), 3, std::to_string(i));
      }
      Window().setEditText(1014, LocalText("/home/u/照片😀"));
      readBack = Table().cellText(49, 3);
      Window().showMessage(LocalText("下载完毕!"), LocalText("信息"));
      done = true;
    });
    testing::FakeDesktop desktop;
    Window().runEventsWhile([&] { return !done.load(); });
    worker.join();
    QCOMPARE(friendNumber, std::string("10001"));
    QCOMPARE(int(rows.size()), 50);
    QCOMPARE(rows.back(), 49);
    QCOMPARE(readBack, std::string("49"));
    QCOMPARE(window_->edit(1014)->text(), QStringLiteral("/home/u/照片😀"));
    QCOMPARE(int(desktop.messages.size()), 1);
    QCOMPARE(desktop.messages[0].title, QStringLiteral("信息"));
    QCOMPARE(desktop.messages[0].text, QStringLiteral("下载完毕!"));
  }

  // Status writes from many threads complete while the window thread does
  // not serve events at all (it is joining them); the latest text shows.
  void statusWritesNeverWaitForTheWindow() {
    constexpr int kThreads = 8, kWrites = 20000;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([t] {
        for (int i = 0; i < kWrites; ++i) {
          Window().setStatus(1, "t" + std::to_string(t) + " " + std::to_string(i));
          Window().setProgress(i, kWrites);
        }
      });
    }
    for (std::thread& writer : writers) writer.join();
    std::thread last([] { Window().setStatus(2, "7/9"); });
    last.join();
    QTRY_COMPARE(window_->statusLine()->part(2), QStringLiteral("7/9"));
    QVERIFY(window_->statusLine()->part(1).endsWith(QString::number(kWrites - 1)));
    QCOMPARE(window_->statusLine()->progressBar()->maximum(), kWrites);
  }

  void statusOnTheWindowThreadIsImmediate() {
    Window().setStatus(0, LocalText("已登录"));
    QCOMPARE(window_->statusLine()->part(0), QStringLiteral("已登录"));
  }

  void runEventsWhileReturnsAtOnceWhenIdle() {
    int checks = 0;
    Window().runEventsWhile([&] {
      ++checks;
      return false;
    });
    QCOMPARE(checks, 1);
  }

 private:
  std::unique_ptr<MainWindow> window_;
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::AlbumTableTest)
#include "album_table_test.moc"
