// The window's fields at start from the settings file and the command line,
// read as the program reads them: parser, then qzalbum.conf, then the fields.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window_template.h"
#include "app/start_options.h"
#include "cli/cli.h"
#include "engine/engine.h"
#include "frontend/option_table.h"
#include "frontend/settings_defaults.h"
#include "frontend/settings_file.h"
#include "shown_window.h"
#include "ui/engine_events.h"

namespace qz {
namespace {

// Takes each row's settings-file text and argument list through the parser, the settings merge and
// ApplyStartOptions, then compares the fields of a real window with the values the row expects. Qt
// Test calls fieldsAtStart once for each row that fieldsAtStart_data adds, and QFETCH reads the
// row's columns by name. Each run points the configuration path at a new temporary folder, so no
// earlier row's file can reach it.
class WindowSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void fieldsAtStart_data() {
    QTest::addColumn<QString>("file");  // empty: no settings file
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("folder");  // empty: the window's own default
    QTest::addColumn<QString>("threads");
    // The index expected in the save mode box: 0 for title, 1 for random.
    QTest::addColumn<int>("naming");
    QTest::newRow("no file: the window's defaults") << "" << QStringList{} << ""
                                                    << "20" << 0;
    QTest::newRow("file sets every field") << "out = /tmp/相册 存放\nthreads = 7\nnames = random\n"
                                           << QStringList{} << "/tmp/相册 存放"
                                           << "7" << 1;
    QTest::newRow("file of other keys only") << "api = classic\n"
                                             << QStringList{} << ""
                                             << "20" << 0;
    // Both sources set all three keys to different values, so a file value that wins shows up:
    // naming would be 1 instead of 0. The arguments also mix the "--out value" and "--threads=3"
    // spellings.
    QTest::newRow("command line beats the file")
        << "out = /tmp/a\nthreads = 7\nnames = random\n"
        << QStringList{"--out", "/tmp/b", "--threads=3", "--names", "title"} << "/tmp/b"
        << "3" << 0;
    QTest::newRow("--no-settings: the file is not read")
        << "out = /tmp/a\nthreads = 7\nnames = random\n" << QStringList{"--no-settings"} << ""
        << "20" << 0;
    // The blank before the closing quote belongs to the folder name and must survive when the
    // quotes go.
    QTest::newRow("a quoted out, the quotes removed")
        << "out = \"/tmp/相册 存放 \"\n" << QStringList{} << "/tmp/相册 存放 "
        << "20" << 0;
    QTest::newRow("command line without a file")
        << "" << QStringList{"--threads", "64", "--names=random"} << ""
        << "64" << 1;
  }
  void fieldsAtStart() {
    QFETCH(QString, file);
    QFETCH(QStringList, args);
    QFETCH(QString, folder);
    QFETCH(QString, threads);
    QFETCH(int, naming);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (!file.isEmpty()) {
      QVERIFY(QDir(config.path()).mkpath(QStringLiteral("qzalbum")));
      std::ofstream(SettingsFilePath()) << file.toStdString();
    }
    // rfind from position 0 can match only at the start, so this is a prefix test: the row fails
    // if the settings path lies outside the temporary folder.
    QVERIFY(SettingsFilePath().rfind(config.path().toStdString(), 0) == 0);

    std::vector<std::string> words = {"qzalbum"};
    for (const QString& arg : args) words.push_back(arg.toStdString());
    // These pointers go into the strings of words, so words must be complete before this loop and
    // unchanged while argv is in use.
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    const CommandLineSpec& grammar = QzalbumCommandLine();
    ParsedCommandLine parsed;
    std::string err;
    QVERIFY2(ParseCommandLine(grammar, static_cast<int>(argv.size()), argv.data(), &parsed, &err),
             err.c_str());
    QCOMPARE(parsed.subcommand, static_cast<int>(kWindowCommand));
    QVERIFY2(ApplyChosenSettings(grammar, &parsed, &err), err.c_str());
    int count = 20;
    int status = -1;
    QVERIFY(ReadThreadCount(parsed, &count, &status));

    Engine engine;
    // A window without start options supplies the default folder, which an empty folder column
    // stands for.
    const auto plain = testing::ShownMainWindow(engine);
    Engine other;
    const auto window = testing::ShownMainWindow(other);
    ApplyStartOptions(parsed, window.get());
    const QString expectedFolder = folder.isEmpty() ? plain->edit(kSaveFolderEdit)->text() : folder;
    QCOMPARE(window->edit(kSaveFolderEdit)->text(), expectedFolder);
    QCOMPARE(window->edit(kThreadCountEdit)->text(), threads);
    QCOMPARE(window->saveModeCombo()->currentIndex(), naming);
    QCOMPARE(window->saveModeCombo()->count(), 2);
  }
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::WindowSettingsTest)
#include "window_settings_test.moc"
