// Start-up helpers: the program folder, the dialog units and the privilege that is never touched.
#include <QtTest>
#include <string>

#include "app/dialog_units.h"
#include "app/program_folder.h"
#include "app/working_set.h"
#include "text/code_page.h"

namespace qz {
namespace {

class StartSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void folderOfProgramPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("usual") << "/usr/bin/qzalbum"
                           << "/usr/bin";
    QTest::newRow("root folder stays readable") << "/qzalbum"
                                                << "/";
    QTest::newRow("non-ASCII folder") << "/home/u/照片😀/qzalbum"
                                      << "/home/u/照片😀";
    QTest::newRow("no separator") << "qzalbum"
                                  << "";
    QTest::newRow("path not had") << ""
                                  << "";
  }
  void folderOfProgramPath() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(FolderOfProgramPath(path.toStdString())), folder);
  }

  void defaultSaveFolder() {
    QTemporaryDir writable;
    const std::string here = writable.path().toStdString();
    QCOMPARE(QString::fromStdString(DefaultSaveFolder(here, "/home/u/Pictures")), writable.path());
    // A program folder that cannot take files gives the pictures folder.
    QCOMPARE(QString::fromStdString(DefaultSaveFolder("/no/such/folder", "/home/u/图片")),
             QStringLiteral("/home/u/图片"));
    QCOMPARE(QString::fromStdString(DefaultSaveFolder("", "/home/u/Pictures")),
             QStringLiteral("/home/u/Pictures"));
  }

  void programFolderHasNoTrailingSeparator() {
    const std::string folder = ProgramFolder();
    QVERIFY(!folder.empty());
    QVERIFY(folder == "/" || folder.back() != '/');
  }

  // The window program is started by the qzalbum command from another folder;
  // its default save folder stays the command's folder.
  void programFolderIsTheCommandsFolderOnceSet() {
    SetCommandPath("/opt/照片/bin/qzalbum");
    QCOMPARE(QString::fromStdString(LocalToUtf8(ProgramFolder())), QStringLiteral("/opt/照片/bin"));
  }

  void dialogUnitsScaleWithDpi() {
    QCOMPARE(DialogUnits(96).sizeToPixels(337, 217), QSize(506, 353));
    QCOMPARE(DialogUnits(0).toPixels(39, 15, 84, 15), QRect(59, 24, 126, 25));
    QCOMPARE(DialogUnits(192).toPixels(39, 15, 84, 15), QRect(117, 49, 252, 49));
    QCOMPARE(DialogUnits(144).pixels(400), 600);
  }

  void debugPrivilegeIsNotTouched() { QVERIFY(!EnableDebugPrivilege()); }
};

}  // namespace
}  // namespace qz

QTEST_APPLESS_MAIN(qz::StartSettingsTest)
#include "start_settings_test.moc"
