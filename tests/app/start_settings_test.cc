// Start-up helpers: the program folder, the dialog units and the privilege that is never touched.
#include <QStandardPaths>
#include <QtTest>
#include <string>

#include "app/dialog_units.h"
#include "app/program_folder.h"
#include "app/working_set.h"
#include "app/qt_text.h"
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

  // A prefix's folders never keep the photos, however writable (the .deb's
  // /usr/bin, ~/.local/bin of a user's install, a build's bin); any other
  // writable folder is a portable copy's and does.
  void defaultSaveFolderOfPrefixAndPortableFolders_data() {
    QTest::addColumn<QString>("folder");  // under a writable temporary folder
    QTest::addColumn<bool>("kept");
    QTest::newRow("bin of a prefix") << "usr/bin" << false;
    QTest::newRow("~/.local/bin") << ".local/bin" << false;
    QTest::newRow("sbin") << "usr/sbin" << false;
    QTest::newRow("libexec's own folder") << "usr/libexec/qzalbum" << false;
    QTest::newRow("libexec") << "usr/libexec" << false;
    QTest::newRow("portable copy") << "qzalbum-1.0" << true;
    QTest::newRow("portable copy, Chinese name") << "下载/相册工具" << true;
    QTest::newRow("a name holding bin") << "bins/robin" << true;
    QTest::newRow("bin above the folder") << "bin/qzalbum" << true;
  }
  void defaultSaveFolderOfPrefixAndPortableFolders() {
    QFETCH(QString, folder);
    QFETCH(bool, kept);
    QTemporaryDir root;
    const QString path = root.path() + "/" + folder;
    QVERIFY(QDir().mkpath(path));
    const std::string local = ToLocalText(path);
    const std::string pictures = Utf8ToLocal("/home/u/图片/qzalbum");
    QCOMPARE(DefaultSaveFolder(local, pictures) == local, kept);
    QCOMPARE(DefaultSaveFolder(local + "/", pictures) == pictures, !kept);
  }

  // The window's default when the program is installed: the pictures
  // folder + "/qzalbum", as Qt names the pictures folder too.
  void windowSaveFolderOfAnInstalledCommand() {
    SetCommandPath("/usr/bin/qzalbum");
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QCOMPARE(QString::fromStdString(LocalToUtf8(WindowSaveFolder())),
             pictures + QStringLiteral("/qzalbum"));
    SetCommandPath("");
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
