// The window's album-list and download buttons against qzalbum-sim on
// loopback: the whole road through the nested wait of the window thread.
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main_window.h"
#include "app/status_line.h"
#include "engine/engine.h"
#include "fake_desktop.h"
#include "shown_window.h"
#include "ui/engine_events.h"

namespace qz {
namespace {

class WindowAgainstSimTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString bin = qEnvironmentVariable("QZ_BIN_DIR");
    sim_.start(bin + QStringLiteral("/qzalbum-sim"), {QStringLiteral("--port"), "0"});
    QVERIFY2(sim_.waitForStarted(10000), "qzalbum-sim did not start");
    QVERIFY(sim_.waitForReadyRead(10000));
    const QByteArray port = sim_.readLine().trimmed();
    QVERIFY(port.toInt() > 0);
    EngineOptions options;
    options.dialect = ServiceDialect::kClassic;
    options.service = "127.0.0.1:" + port.toStdString();
    engine_ = std::make_unique<Engine>(options);
    window_ = testing::ShownMainWindow(*engine_);
  }

  void cleanupTestCase() {
    window_.reset();
    engine_.reset();
    // The sim's orderly stop waits out the keep-alive connections this
    // process still holds; its shutdown is not under test here.
    sim_.kill();
    sim_.waitForFinished(5000);
  }

  void albumListFillsTheTable() {
    window_->edit(1010)->setText(QStringLiteral("10001"));
    click(1011);
    QTableWidget* table = window_->albumTable();
    QTRY_COMPARE_WITH_TIMEOUT(window_->statusLine()->part(1),
                              QStringLiteral("获取QQ相册完毕,等待操作......"), 10000);
    QVERIFY(table->rowCount() >= 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("旅行风景"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("公开"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("去年夏天的旅行"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("5"));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("s01"));
  }

  void downloadSavesTheSelectedAlbum() {
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString saveFolder = out.path() + QStringLiteral("/照片😀");
    QVERIFY(QDir().mkpath(saveFolder));
    window_->edit(1014)->setText(saveFolder);
    window_->albumTable()->selectRow(0);
    testing::FakeDesktop desktop(*window_);
    click(1018);  // returns when the run has ended
    QCOMPARE(int(desktop.messages.size()), 1);
    QVERIFY(desktop.messages[0].text.startsWith(QStringLiteral("下载完毕!")));
    QCOMPARE(window_->statusLine()->part(1), QStringLiteral("线程下载完毕......"));
    QTRY_COMPARE(window_->statusLine()->part(2), QStringLiteral("5/5"));
    const QDir album(saveFolder + QStringLiteral("/10001/旅行风景"));
    QCOMPARE(album.entryList({QStringLiteral("*.JPG")}, QDir::Files).size(), 5);
  }

 private:
  void click(int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(window_->control(id)), Qt::LeftButton);
  }

  QProcess sim_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<MainWindow> window_;  // after the engine: gone before it
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::WindowAgainstSimTest)
#include "window_against_sim_test.moc"
