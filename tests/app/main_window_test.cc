// The main window's start state, layout, keyboard and command wiring.
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include "app/album_table.h"
#include "app/command_wiring.h"
#include "app/exit_sequence.h"
#include "app/main_window.h"
#include "app/program_folder.h"
#include "app/save_folder.h"
#include "app/status_line.h"
#include "catalogue/album_list.h"
#include "engine/engine.h"
#include "fake_desktop.h"
#include "app/window_ops.h"
#include "login/qt/qt_login_dialogs.h"
#include "shown_window.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = testing::ShownMainWindow(engine_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void startTexts_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("login number empty") << 1004 << QString();
    QTest::newRow("password empty") << 1005 << QString();
    QTest::newRow("friend number empty") << 1010 << QString();
    QTest::newRow("thread count 20") << 1021 << QStringLiteral("20");
    // The tests' program lies in a build's bin folder, which is no place for
    // photos: the save folder is in the pictures folder, by Qt's own idea of it.
    QTest::newRow("save folder in the pictures folder")
        << 1014
        << QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
               QStringLiteral("/qzalbum");
  }
  void startTexts() {
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(window_->edit(id)->text(), text);
    QVERIFY(!window_->edit(id)->text().endsWith('/') || text == "/");
  }

  void startComboStatusAndTable() {
    QComboBox* combo = window_->saveModeCombo();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), QStringLiteral("以标题名方式保存"));
    QCOMPARE(combo->itemText(1), QStringLiteral("以随机名方式保存"));
    QVERIFY(!combo->isEditable());
    QVERIFY(window_->downloadRequest().naming == PhotoNaming::kByTitle);
    QCOMPARE(window_->statusLine()->part(0), QStringLiteral("未登录"));
    QCOMPARE(window_->statusLine()->part(1), QString());

    QTableWidget* table = window_->albumTable();
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(window_->tableOps().selectedRows().empty());
    QVERIFY(window_->downloadRequest().albums.empty());
    const QStringList headings = {"相册名称", "类型", "相册简介", "数量", "id"};
    const int widths[] = {80, 50, 220, 50, 0};
    QCOMPARE(table->columnCount(), 5);
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(table->horizontalHeaderItem(i)->text(), headings[i]);
      QCOMPARE(table->columnWidth(i), widths[i]);
    }
    QVERIFY(table->showGrid());
    QVERIFY(!table->isSortingEnabled());
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
  }

  // Expected pixels at 96 dpi, computed offline with the platform's rounding
  // of dialog units (MulDiv by 6/4 and 13/8, each edge on its own).
  void geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("group box 1001") << "1001" << QRect(5, 5, 249, 83);
    QTest::newRow("edit 1004") << "1004" << QRect(59, 24, 126, 25);
    QTest::newRow("button 1006") << "1006" << QRect(189, 24, 59, 25);
    QTest::newRow("edit 1010") << "1010" << QRect(338, 24, 153, 25);
    QTest::newRow("edit 1014") << "1014" << QRect(90, 112, 338, 25);
    QTest::newRow("combo 1017") << "1017" << QRect(90, 146, 122, 20);
    QTest::newRow("label 1019") << "1019" << QRect(221, 151, 58, 15);
    QTest::newRow("edit 1021") << "1021" << QRect(275, 146, 40, 25);
    QTest::newRow("album table in px") << "AlbumTable" << QRect(5, 190, 495, 137);
    QTest::newRow("status bar at the bottom") << "1020" << QRect(0, 331, 506, 22);
  }
  void geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QWidget* widget = window_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), rect);
  }

  void windowShape() {
    QCOMPARE(window_->size(), QSize(506, 353));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(
        window_->windowTitle().startsWith(QStringLiteral("BrenvikQQ相册批量下载器 v2.0  http")));
    QVERIFY(!window_->windowIcon().isNull());
  }

  void editStyles() {
    QLineEdit* number = window_->edit(1004);
    QTest::keyClicks(number, "12ab3");
    QCOMPARE(number->text(), QStringLiteral("123"));
    number->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("45x6"));
    number->paste();
    QCOMPARE(number->text(), QString());  // pasted letters do not get in
    QGuiApplication::clipboard()->setText(QStringLiteral("10001"));
    number->paste();
    QCOMPARE(number->text(), QStringLiteral("10001"));
    QCOMPARE(window_->edit(1005)->echoMode(), QLineEdit::Password);
    QVERIFY(window_->edit(1010)->validator() != nullptr);
    QVERIFY(window_->edit(1021)->validator() != nullptr);
    QVERIFY(window_->edit(1014)->validator() == nullptr);
    QCOMPARE(window_->edit(1010)->alignment(), Qt::AlignCenter);
    QCOMPARE(window_->edit(1021)->alignment(), Qt::AlignCenter);
  }

  void tabOrderIsTemplateOrder() {
    const QStringList expected = {"1004", "1005", "1006", "1007", "1010", "1011",
                                  "1014", "1015", "1017", "1018", "1021", "AlbumTable"};
    QStringList chain;
    QWidget* widget = window_->edit(1004);
    for (int i = 0; i < 40 && chain.size() < expected.size(); ++i) {
      if (widget->focusPolicy() & Qt::TabFocus) chain << widget->objectName();
      widget = widget->nextInFocusChain();
    }
    QCOMPARE(chain, expected);
  }

  void buttonsRunTheHandlerOfTheirId() {
    QList<int> ran;
    for (int id : {1006, 1007, 1011, 1015, 1018}) {
      window_->registerCommand(id, [&ran, id] { ran << id; });
      QTest::mouseClick(qobject_cast<QPushButton*>(window_->control(id)), Qt::LeftButton);
    }
    QCOMPARE(ran, (QList<int>{1006, 1007, 1011, 1015, 1018}));
  }

  void wiringTable() {
    using Handler = void (WindowCommands::*)();
    std::map<int, Handler> wiring;
    for (const CommandBinding& binding : MainWindowCommands()) wiring[binding.id] = binding.handler;
    const std::map<int, Handler> expected = {{1006, &WindowCommands::login},
                                             {1007, &WindowCommands::quit},
                                             {1011, &WindowCommands::listAlbums},
                                             {1015, &WindowCommands::chooseSaveFolder},
                                             {1018, &WindowCommands::download}};
    QVERIFY(wiring == expected);
  }

  void loginButtonHandsTheEditsOfTheClickToTheLogin() {
    // 1006 goes to the engine's login, which checks the number and password
    // that edits 1004 and 1005 hold when the button is clicked.
    testing::FakeDesktop desktop(*window_);
    auto* button = qobject_cast<QPushButton*>(window_->control(1006));
    QTest::mouseClick(button, Qt::LeftButton);
    window_->edit(1004)->setText(QStringLiteral("10001"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(int(desktop.messages.size()), 2);
    QCOMPARE(desktop.messages[0].text, QStringLiteral("请先输入QQ号码以后在登录!"));
    QCOMPARE(desktop.messages[1].text, QStringLiteral("请先输入QQ密码以后在登录!"));
    for (const testing::RecordedMessage& m : desktop.messages)
      QCOMPARE(m.title, QStringLiteral("信息"));
    // Neither click got as far as the verification dialog.
    QVERIFY(window_->windowOps().loginDialogs().verificationDialog() == nullptr);
  }

  void enterDoesNothing() {
    testing::FakeDesktop desktop(*window_);
    int ran = 0;
    for (int id : {1, 1006, 1007, 1011, 1015, 1018})
      window_->registerCommand(id, [&ran] { ++ran; });
    for (QWidget* focus :
         {window_->control(1004), window_->control(1006), window_->control(1018)}) {
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_Return);
      QTest::keyClick(focus, Qt::Key_Enter);
    }
    QCOMPARE(ran, 0);
    QVERIFY(window_->isVisible());
    QVERIFY(desktop.questions.isEmpty());
    QVERIFY(desktop.exitCodes.empty());
  }

  void escapeAndCloseBoxRunCloseCommand_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("escape") << true;
    QTest::newRow("close box") << false;
  }
  void escapeAndCloseBoxRunCloseCommand() {
    QFETCH(bool, byEscape);
    testing::FakeDesktop desktop(*window_);
    window_->edit(1004)->setFocus();
    if (byEscape) {
      QTest::keyClick(window_->edit(1004), Qt::Key_Escape);
    } else {
      window_->close();
    }
    QCOMPARE(desktop.questions, QStringList{QStringLiteral("了解Brenvik|是否进入Brenvik博客?")});
    QCOMPARE(desktop.opened.size(), 1);  // the advertisement page
    QCOMPARE(desktop.exitCodes, std::vector<int>{0});
  }

 private:
  /// The classic dialect: its login asks for the number and password.
  static EngineOptions Classic() {
    EngineOptions options;
    options.dialect = ServiceDialect::kClassic;
    return options;
  }

  Engine engine_{Classic()};
  std::unique_ptr<MainWindow> window_;
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::MainWindowTest)
#include "main_window_test.moc"
