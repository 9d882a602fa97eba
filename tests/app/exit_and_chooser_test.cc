// The exit flows, the save-folder chooser and the runtime error box, through
// the recording desktop services.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <thread>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/runtime_error_box.h"
#include "engine/engine_testing.h"
#include "fake_desktop.h"
#include "frontend/maker_site.h"
#include "shown_window.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "frontend/maker_site.h"
#include "ui/runtime_error.h"

namespace qz {
namespace {

class ExitAndChooserTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = testing::ShownMainWindow(engine_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void exitFlows_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QStringList>("opened");
    const QString blog = kBlogPage, advert = kAdvertPage;
    QTest::newRow("quit, No: no page") << "quit" << false << QStringList{};
    QTest::newRow("quit, Yes: blog only") << "quit" << true << QStringList{blog};
    QTest::newRow("close box, No: advert") << "close" << false << QStringList{advert};
    QTest::newRow("close box, Yes: blog then advert")
        << "close" << true << QStringList{blog, advert};
    QTest::newRow("escape, No: advert") << "escape" << false << QStringList{advert};
  }
  void exitFlows() {
    QFETCH(QString, way);
    QFETCH(bool, answerYes);
    QFETCH(QStringList, opened);
    testing::FakeDesktop desktop(*window_);
    desktop.answerYes = answerYes;
    if (way == "quit") {
      QTest::mouseClick(qobject_cast<QPushButton*>(window_->control(1007)), Qt::LeftButton);
    } else if (way == "close") {
      window_->close();
    } else {
      QTest::keyClick(window_.get(), Qt::Key_Escape);
    }
    QCOMPARE(desktop.questions, QStringList{QStringLiteral("了解Brenvik|是否进入Brenvik博客?")});
    QCOMPARE(desktop.opened, opened);
    QCOMPARE(desktop.exitCodes, std::vector<int>{0});
  }

  void pagesAreTheMakersSite() {
    for (const char* page : {kBlogPage, kAdvertPage}) {
      QVERIFY(QString(page).startsWith(QString(kMakerSite)));
      QVERIFY(QUrl(page).isValid());
    }
  }

  void chooser_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("confirm puts the full path") << QStringLiteral("/home/u/照片😀");
    QTest::newRow("Korean folder") << QStringLiteral("/home/u/사진");
    QTest::newRow("long path taken in full")
        << QStringLiteral("/tmp/") + QString(4000, QChar('p')) + QStringLiteral("/目录");
    QTest::newRow("cancel empties the box") << QString();
  }
  void chooser() {
    QFETCH(QString, answer);
    testing::FakeDesktop desktop(*window_);
    desktop.folderAnswer = answer;
    window_->edit(1014)->setText(QStringLiteral("/typed/before"));
    QTest::mouseClick(qobject_cast<QPushButton*>(window_->control(1015)), Qt::LeftButton);
    QCOMPARE(desktop.folderPrompts, QStringList{QStringLiteral("保存目录")});
    QCOMPARE(window_->edit(1014)->text(), answer);
    QCOMPARE(ToLocalText(window_->edit(1014)->text()), Utf8ToLocal(answer.toStdString()));
  }

  void chooserStartsAtTheFieldsFolder_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("exists");
    QTest::newRow("an existing folder") << QDir::tempPath() << true;
    QTest::newRow("a folder that is not there") << QStringLiteral("/no/such/folder") << false;
    QTest::newRow("empty") << QString() << false;
  }
  void chooserStartsAtTheFieldsFolder() {
    QFETCH(QString, field);
    QFETCH(bool, exists);
    testing::FakeDesktop desktop(*window_);
    window_->edit(1014)->setText(field);
    QTest::mouseClick(qobject_cast<QPushButton*>(window_->control(1015)), Qt::LeftButton);
    QCOMPARE(desktop.folderStarts, QStringList{exists ? field : QDir::currentPath()});
  }

  void runtimeErrorBoxFromAnotherThread() {
    testing::FakeDesktop desktop(*window_);
    std::atomic<bool> done{false};
    std::thread worker([&] {
      EngineTesting::reportRuntimeError(engine_, LocalText("对象属于另一线程"));
      done = true;
    });
    window_->windowOps().runEventsWhile([&] { return !done.load(); });
    worker.join();
    QCOMPARE(int(desktop.messages.size()), 1);
    QCOMPARE(desktop.messages[0].title, QStringLiteral("ERROR"));
    QVERIFY(desktop.messages[0].icon == MessageIcon::kError);
    const QStringList lines = desktop.messages[0].text.split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(!lines[0].isEmpty());
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QStringLiteral("对象属于另一线程"));
  }

 private:
  Engine engine_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::ExitAndChooserTest)
#include "exit_and_chooser_test.moc"
