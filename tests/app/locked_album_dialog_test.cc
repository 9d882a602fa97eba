// Locked albums in the window: the dialog asks for the password or shows the
// question and gives back what was typed; a download asks it for each
// selected locked album before the run, and the answer reaches the run's
// requests (against an in-process qzalbum-sim that checks it), while a
// cancelled album is skipped and listed.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "engine/engine.h"
#include "fake_desktop.h"
#include "shown_window.h"
#include "sim/sim_server.h"

namespace qz {
namespace {

// hashlib.md5("芝麻开门".encode()).hexdigest()
constexpr char kPasswordMd5[] = "4d3c272b7251e0787814cb5e8b20c421";

class LockedAlbumDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogAsksAndGivesBack_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("given");
    QTest::newRow("password typed, OK") << QString() << QStringLiteral("芝麻开门") << true << true;
    QTest::newRow("answer typed, OK")
        << QStringLiteral("我的小名是？") << QStringLiteral("小明") << true << true;
    QTest::newRow("answer typed, cancelled")
        << QStringLiteral("我的小名是？") << QStringLiteral("小明") << false << false;
    QTest::newRow("nothing typed, OK") << QString() << QString() << true << false;
  }

  void dialogAsksAndGivesBack() {
    QFETCH(QString, question);
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(bool, given);
    QString prompt;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer::singleShot(0, this, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog != nullptr);
      prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text();
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("answer"));
      echo = edit->echoMode();
      // keyClicks types ASCII only: the Chinese text goes in as a paste would.
      edit->insert(typed);
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      QTest::mouseClick(buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                        Qt::LeftButton);
    });
    std::unique_ptr<DesktopServices> desktop = MakeQtDesktopServices();
    QString answer;
    QCOMPARE(desktop->askAlbumAnswer(nullptr, QStringLiteral("私密相册"), question, &answer),
             given);
    QCOMPARE(answer, given ? typed : QString());
    QVERIFY(prompt.contains(QStringLiteral("私密相册")));
    QVERIFY(prompt.contains(question.isEmpty() ? QStringLiteral("密码") : question));
    QCOMPARE(echo, QLineEdit::Password);
  }

  void downloadAsksAndTheAnswerReachesTheRun() {
    SimOptions options;
    options.corpus = SampleCorpus();
    SimAlbum asking = options.corpus.accounts[0].albums[1];
    asking.id = "s05";
    asking.name = "问答相册";
    asking.priv = "5";
    options.corpus.accounts[0].albums.push_back(asking);
    options.locks["s04"] = {"", "芝麻开门"};
    options.locks["s05"] = {"我的小名是？", "小明"};
    SimServer sim(options);
    QVERIFY(sim.start());
    EngineOptions engineOptions;
    engineOptions.dialect = ServiceDialect::kCurrent;
    engineOptions.service = sim.hostPort();
    engineOptions.listPacing = {1, 20, 3};
    for (const auto& [name, value] : sim.issueSession("10002"))
      engineOptions.cookies += name + "=" + value + "; ";
    Engine engine(engineOptions);
    const LoginResult login = engine.startLogin();
    QVERIFY2(login.ok(), login.problem.c_str());
    std::unique_ptr<MainWindow> window = testing::ShownMainWindow(engine);

    window->edit(1010)->setText(QStringLiteral("10001"));
    click(*window, 1011);
    QTableWidget* table = window->albumTable();
    QTRY_COMPARE_WITH_TIMEOUT(window->statusLine()->part(1),
                              QStringLiteral("获取QQ相册完毕,等待操作......"), 10000);
    QCOMPARE(table->rowCount(), 5);
    QTemporaryDir out;
    window->edit(1014)->setText(out.path());
    // The public album, the password album, the question album.
    for (const QString& id :
         {QStringLiteral("s01"), QStringLiteral("s04"), QStringLiteral("s05")}) {
      for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 4)->text() != id) continue;
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
      }
    }
    testing::FakeDesktop desktop(*window);
    desktop.albumAnswers[QStringLiteral("私密相册")] = QStringLiteral("芝麻开门");
    click(*window, 1018);  // returns when the run has ended
    engine.shutdown();

    // Asked once each, before the run: the password, then the question.
    QCOMPARE(desktop.answerPrompts,
             QStringList({QStringLiteral("私密相册|"), QStringLiteral("问答相册|我的小名是？")}));
    const QString account = out.path() + QStringLiteral("/10001/");
    auto photos = [&account](const char* album) {
      QStringList files = QDir(account + QString::fromUtf8(album)).entryList(QDir::Files);
      files.removeAll(QStringLiteral("相册信息.json"));
      files.removeAll(QStringLiteral("index.html"));
      return files.size();
    };
    QCOMPARE(photos("私密相册"), 2);
    QCOMPARE(photos("旅行风景"), 5);
    QCOMPARE(photos("问答相册"), 0);
    bool sent = false;
    for (const SimRequest& r : sim.requests()) {
      if (r.target.find("topicId=s04&") != std::string::npos)
        sent = sent || r.target.find(std::string("&answer=") + kPasswordMd5) != std::string::npos;
    }
    QVERIFY(sent);
    // The cancelled album is skipped and listed, and the message says so.
    QCOMPARE(int(desktop.messages.size()), 1);
    const QString message = desktop.messages[0].text;
    QVERIFY2(message.contains(QStringLiteral("相册 [ 问答相册 ] 要回答问题,没有给出答案")),
             qPrintable(message));
    QFile list(account + QStringLiteral("下载失败清单.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(list.readAll());
    QVERIFY2(lines.contains(QStringLiteral("问答相册\t\t\tlocked by a question")),
             qPrintable(lines));
    QVERIFY(!lines.contains(QStringLiteral("私密相册")));
    QVERIFY(!lines.contains(QStringLiteral("芝麻开门")) && !lines.contains(kPasswordMd5));
    sim.stop();
  }

 private:
  static void click(MainWindow& window, int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(window.control(id)), Qt::LeftButton);
  }
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::LockedAlbumDialogTest)
#include "locked_album_dialog_test.moc"
