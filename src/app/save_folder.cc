// The save-folder chooser.
#include "app/save_folder.h"

#include <QDir>
#include <QFileInfo>

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "ui/front_end.h"

namespace qz {

void ChooseSaveFolder() {
  // The picker starts at the folder in the box when there is one, else at
  // the current folder.
  const QString typed = ToQString(Window().editText(kSaveFolderEdit));
  const QString start = !typed.isEmpty() && QFileInfo(typed).isDir() ? typed : QDir::currentPath();
  const QString folder =
      Desktop().chooseFolder(CurrentMainWindow(), QStringLiteral("保存目录"), start);
  Window().setEditText(kSaveFolderEdit, ToLocalText(folder));
}

}  // namespace qz
