// Loading Qt's zh_CN catalogues from Qt's translations folder.
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qz {

namespace {
// The installed translator is a child of the application, found by name.
const QString kTranslatorName = QStringLiteral("qzalbum-zh_CN");
}  // namespace

bool InstallChineseTranslations() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application->findChild<QTranslator*>(kTranslatorName) != nullptr) return true;
  auto* loaded = new QTranslator(application);
  loaded->setObjectName(kTranslatorName);
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  // qt_zh_CN pulls in qtbase_zh_CN, which holds the stock buttons and dialogs.
  if (!loaded->load(chinese, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  return true;
}

}  // namespace qz
