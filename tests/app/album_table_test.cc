// The album table's operations, and calls into the window from other threads.
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

#include "app/album_table.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "fake_desktop.h"
#include "shown_window.h"
#include "text/code_page.h"
#include "ui/engine_events.h"

namespace qz {
namespace {

void FillRows(QtAlbumTable& table, int count) {
  for (int i = 0; i < count; ++i) {
    const int row = table.appendRow("album" + std::to_string(i));
    table.setCell(row, 4, "id" + std::to_string(i));
  }
}

class AlbumTableTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = testing::ShownMainWindow(engine_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void appendKeepsOrder() {
    FillRows(window_->tableOps(), 3);
    QCOMPARE(window_->albumTable()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(window_->tableOps().cellText(row, 0), "album" + std::to_string(row));
    }
    QCOMPARE(window_->tableOps().appendRow("last"), 3);
  }

  void selectionIsAscendingWhateverTheClickOrder() {
    FillRows(window_->tableOps(), 6);
    QTableWidget* table = window_->albumTable();
    table->setFocus();
    for (int row : {2, 0, 5}) {
      const QRect cell = table->visualRect(table->model()->index(row, 0));
      QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    }
    QCOMPARE(window_->tableOps().selectedRows(), (std::vector<int>{0, 2, 5}));
    table->clearSelection();
    QVERIFY(window_->tableOps().selectedRows().empty());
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
    window_->tableOps().appendRow(name);
    window_->tableOps().setCell(0, 4, "12345");
    const std::string text = window_->tableOps().cellText(row, column);
    QCOMPARE(int(text.size()), expectedBytes);
    if (column == 0) QCOMPARE(text, name.substr(0, text.size()));
  }

  void hiddenIdColumnIsReadable() {
    FillRows(window_->tableOps(), 2);
    QTableWidget* table = window_->albumTable();
    QCOMPARE(table->columnWidth(4), 0);
    QCOMPARE(window_->tableOps().cellText(1, 4), std::string("id1"));
  }

  void textsKeepEveryCharacter() {
    const std::string name = LocalText("家人照片😀 사진");
    window_->tableOps().appendRow(name);
    QCOMPARE(window_->albumTable()->item(0, 0)->text(), QStringLiteral("家人照片😀 사진"));
    QCOMPARE(window_->tableOps().cellText(0, 0), name);
  }

  void removeAllRowsEmptiesTheTable() {
    FillRows(window_->tableOps(), 4);
    window_->albumTable()->selectRow(1);
    window_->tableOps().removeAllRows();
    QCOMPARE(window_->albumTable()->rowCount(), 0);
    QVERIFY(window_->tableOps().selectedRows().empty());
  }

  // A worker fills the table, reads a cell back and adds a row while the window
  // thread serves it from runEventsWhile.
  void callsFromAWorkerThread() {
    std::atomic<bool> done{false};
    std::string readBack;
    std::vector<int> rows;
    std::thread worker([&] {
      for (int i = 0; i < 50; ++i) {
        rows.push_back(window_->tableOps().appendRow("w" + std::to_string(i)));
        window_->tableOps().setCell(rows.back(), 3, std::to_string(i));
      }
      window_->windowOps().addAlbum({LocalText("照片😀"), "", "", "3", "id", {}});
      readBack = window_->tableOps().cellText(49, 3);
      window_->windowOps().showMessage(LocalText("下载完毕!"), LocalText("信息"));
      done = true;
    });
    testing::FakeDesktop desktop(*window_);
    window_->windowOps().runEventsWhile([&] { return !done.load(); });
    worker.join();
    QCOMPARE(int(rows.size()), 50);
    QCOMPARE(rows.back(), 49);
    QCOMPARE(readBack, std::string("49"));
    QCOMPARE(window_->albumTable()->rowCount(), 51);
    QCOMPARE(window_->albumTable()->item(50, 0)->text(), QStringLiteral("照片😀"));
    QVERIFY(window_->albumTable()->item(50, 1) == nullptr);  // no type: no cell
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
      writers.emplace_back([this, t] {
        for (int i = 0; i < kWrites; ++i) {
          window_->windowOps().setStatus(1, "t" + std::to_string(t) + " " + std::to_string(i));
          window_->windowOps().setProgress(i, kWrites);
        }
      });
    }
    for (std::thread& writer : writers) writer.join();
    std::thread last([this] { window_->windowOps().setStatus(2, "7/9"); });
    last.join();
    QTRY_COMPARE(window_->statusLine()->part(2), QStringLiteral("7/9"));
    QVERIFY(window_->statusLine()->part(1).endsWith(QString::number(kWrites - 1)));
    QCOMPARE(window_->statusLine()->progressBar()->maximum(), kWrites);
  }

  void statusOnTheWindowThreadIsImmediate() {
    window_->windowOps().setStatus(0, LocalText("已登录"));
    QCOMPARE(window_->statusLine()->part(0), QStringLiteral("已登录"));
  }

  void runEventsWhileReturnsAtOnceWhenIdle() {
    int checks = 0;
    window_->windowOps().runEventsWhile([&] {
      ++checks;
      return false;
    });
    QCOMPARE(checks, 1);
  }

 private:
  Engine engine_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::AlbumTableTest)
#include "album_table_test.moc"
