// A download through the window against an in-process qzalbum-sim: rows 2,
// 5 and 7 selected, one worker, every photo byte for byte in its album
// folder, albums expanded from the bottom selected row up, progress shown;
// the same click again fetches nothing.
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "app/main_window.h"
#include "app/status_line.h"
#include "download/thread_count.h"
#include "frontend/thread_count_text.h"
#include "engine/engine.h"
#include "fake_desktop.h"
#include "shown_window.h"
#include "sim/sim_server.h"
#include "ui/engine_events.h"

namespace qz {
namespace {

// The completion message of a run into saveFolder: text, then the line that
// names the account's gallery page, which is there.
QString Completed(const QString& text, const QString& saveFolder) {
  const QString page = saveFolder + QStringLiteral("/10001/index.html");
  return QFile::exists(page) ? text + QStringLiteral("\n相册浏览页: ") + page
                             : QStringLiteral("(no page %1)").arg(page);
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WindowDownloadTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    GenerateSpec want;
    want.albums = 8;
    want.photosPerAlbum = 3;
    want.photoBytes = 5000;
    SimOptions options;
    options.corpus = GenerateCorpus(want);
    corpus_ = options.corpus;
    sim_ = std::make_unique<SimServer>(options);
    QVERIFY(sim_->start());
    showWindowOver(sim_->hostPort());
  }

  void cleanupTestCase() {
    engine_->shutdown();
    window_.reset();
    engine_.reset();
    sim_->stop();
  }

  void selectedRowsDownloadBottomUp() {
    QTemporaryDir out;
    QTableWidget* table = listAlbumsSavingTo(out.path());
    window_->edit(1021)->setText(QStringLiteral("1"));
    for (int row : {5, 2, 7})
      table->selectionModel()->select(table->model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    testing::FakeDesktop desktop(*window_);
    click(1018);  // returns when the run has ended

    QCOMPARE(int(desktop.messages.size()), 1);
    QCOMPARE(desktop.messages[0].text, Completed(QStringLiteral("下载完毕!"), out.path()));
    QTRY_COMPARE(window_->statusLine()->part(2), QStringLiteral("9/9"));
    QTRY_COMPARE(window_->statusLine()->progressBar()->value(),
                 window_->statusLine()->progressBar()->maximum());

    std::vector<std::string> order;
    for (const SimRequest& r : sim_->requests()) {
      size_t at = r.target.find("albumid=");
      if (at != std::string::npos) order.push_back(r.target.substr(at + 8));
    }
    std::vector<std::string> expected;
    for (int row : {7, 5, 2}) expected.push_back(table->item(row, 4)->text().toStdString());
    QCOMPARE(order, expected);

    for (int row : {2, 5, 7}) {
      const SimAlbum& album = corpus_.accounts[0].albums[row];
      QDir dir(out.path() + "/10001/" + table->item(row, 0)->text());
      QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
      // The window's runs write each album's metadata file too, unasked.
      QVERIFY(files.removeAll(QStringLiteral("相册信息.json")) == 1);
      QVERIFY(files.removeAll(QStringLiteral("index.html")) == 1);  // the album's gallery page
      QCOMPARE(files.size(), int(album.photos.size()));
      std::vector<QByteArray> got, want;
      for (const QString& f : files) got.push_back(FileBytes(dir.filePath(f)));
      for (const SimPhoto& p : album.photos) {
        std::string bytes = SimPhotoBytes(p);
        want.emplace_back(bytes.data(), int(bytes.size()));
      }
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      QVERIFY2(got == want, qPrintable(dir.path()));
    }
    QVERIFY(!QDir(out.path() + "/10001/" + table->item(0, 0)->text()).exists());

    // Bytes and speed in the bar's tooltip; status part 2 keeps the counts.
    QTRY_VERIFY(window_->statusLine()->progressBar()->toolTip().contains(QStringLiteral("B/s")));

    // The same click again: the window skips what is saved, with no new
    // control, no photo request and no new file.
    uint64_t photoRequests = sim_->stats().photo;
    click(1018);
    QCOMPARE(int(desktop.messages.size()), 2);
    QCOMPARE(desktop.messages[1].text,
             Completed(QStringLiteral("下载完毕!\n已有 9 张相片,未重复下载."), out.path()));
    QCOMPARE(sim_->stats().photo, photoRequests);
    QTRY_COMPARE(window_->statusLine()->part(2), QStringLiteral("9/9"));
    for (int row : {2, 5, 7}) {
      QDir dir(out.path() + "/10001/" + table->item(row, 0)->text());
      QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
      QVERIFY(files.removeAll(QStringLiteral("相册信息.json")) == 1);
      QVERIFY(files.removeAll(QStringLiteral("index.html")) == 1);  // the album's gallery page
      QCOMPARE(int(files.size()), 3);
    }
  }

  void threadCountPastTheBoundIsClampedAndShown() {
    QTemporaryDir out;
    QTableWidget* table = listAlbumsSavingTo(out.path());
    // Once the window vanished here: 99999999999 threads were asked for.
    window_->edit(1021)->setText(QStringLiteral("99999999999"));
    table->clearSelection();
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    testing::FakeDesktop desktop(*window_);
    click(1018);
    QCOMPARE(int(desktop.messages.size()), 1);
    QCOMPARE(desktop.messages[0].text, Completed(QStringLiteral("下载完毕!"), out.path()));
    QTRY_COMPARE(window_->statusLine()->part(1),
                 QStringLiteral("线程下载完毕......(下载线程: %1)").arg(kThreadCountBound));
    QTRY_COMPARE(window_->statusLine()->part(2), QStringLiteral("3/3"));
  }

  // The friend number typed while a run goes does not change the run: every
  // album's photo list is that of the account the click asked for. (The
  // album tasks once read the field when each of them ran.)
  void numberTypedDuringTheRunChangesNoList() {
    GenerateSpec want;
    want.albums = 3;
    want.photosPerAlbum = 1;
    SimOptions options;
    options.corpus = GenerateCorpus(want);
    options.faults.set(SimKind::kPhotoList, SimFault::kSlow, 100);
    options.faults.slowMs = 300;
    SimServer slow(options);
    QVERIFY(slow.start());
    showWindowOver(slow.hostPort());
    QTemporaryDir out;
    QTableWidget* table = listAlbumsSavingTo(out.path(), 3);
    window_->edit(1021)->setText(QStringLiteral("1"));
    table->selectAll();
    // Once the first photo list is asked for, the user types another number.
    auto listsAsked = [&slow] {
      int lists = 0;
      for (const SimRequest& r : slow.requests())
        lists += r.target.find("cgi_view_album") != std::string::npos;
      return lists;
    };
    QTimer typist;
    typist.setInterval(1);
    connect(&typist, &QTimer::timeout, this, [&] {
      if (listsAsked() == 0) return;
      window_->edit(1010)->setText(QStringLiteral("10002"));
      typist.stop();
    });
    typist.start();
    auto desktop = std::make_unique<testing::FakeDesktop>(*window_);
    click(1018);

    QCOMPARE(window_->edit(1010)->text(), QStringLiteral("10002"));
    QCOMPARE(listsAsked(), 3);
    for (const SimRequest& r : slow.requests()) {
      if (r.target.find("cgi_view_album") == std::string::npos) continue;
      QVERIFY2(r.target.find("uin=10001&") != std::string::npos, r.target.c_str());
    }
    QCOMPARE(int(desktop->messages.size()), 1);
    QCOMPARE(desktop->messages[0].text, Completed(QStringLiteral("下载完毕!"), out.path()));
    for (int row = 0; row < 3; ++row) {
      QDir dir(out.path() + "/10001/" + table->item(row, 0)->text());
      QStringList files = dir.entryList(QDir::Files);
      files.removeAll(QStringLiteral("相册信息.json"));
      files.removeAll(QStringLiteral("index.html"));
      QCOMPARE(int(files.size()), 1);
    }
    QVERIFY(!QDir(out.path() + "/10002").exists());
    // The desktop answers for this window only: it goes before the window.
    desktop.reset();
    showWindowOver(sim_->hostPort());
  }

 private:
  /// A new window over a new engine that asks the service at hostPort (the
  /// classic dialect); the last window and engine go first.
  void showWindowOver(const std::string& hostPort) {
    window_.reset();
    engine_.reset();
    EngineOptions options;
    options.dialect = ServiceDialect::kClassic;
    options.service = hostPort;
    engine_ = std::make_unique<Engine>(options);
    window_ = testing::ShownMainWindow(*engine_);
  }

  /// Lists the albums of 10001 in the table, with the save folder set.
  QTableWidget* listAlbumsSavingTo(const QString& folder, int albums = 8) {
    window_->edit(1010)->setText(QStringLiteral("10001"));
    click(1011);
    QTableWidget* table = window_->albumTable();
    [&] {
      QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), albums, 10000);
      QTRY_COMPARE(window_->statusLine()->part(1), QStringLiteral("获取QQ相册完毕,等待操作......"));
    }();
    window_->edit(1014)->setText(folder);
    return table;
  }

  void click(int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(window_->control(id)), Qt::LeftButton);
  }

  SimCorpus corpus_;
  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<MainWindow> window_;  // after the engine: gone before it
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::WindowDownloadTest)
#include "window_download_test.moc"
