// The save-folder chooser.
#include "app/save_folder.h"

#include <QDir>
#include <QFileInfo>

#include <QLineEdit>
#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/qt_text.h"

#include "app/main_window_template.h"

namespace qz {

void ChooseSaveFolder(MainWindow& window) {
  // The picker starts at the folder in the box when there is one, else at
  // the current folder.
  QLineEdit* box = window.edit(kSaveFolderEdit);
  const QString typed = ToQString(ToLocalText(box->text()));
  const QString start = !typed.isEmpty() && QFileInfo(typed).isDir() ? typed : QDir::currentPath();
  const QString folder = window.desktop().chooseFolder(&window, QStringLiteral("保存目录"), start);
  box->setText(ToQString(ToLocalText(folder)));
}

}  // namespace qz
