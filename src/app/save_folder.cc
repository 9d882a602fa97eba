// The save-folder chooser.
#include "app/save_folder.h"

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "ui/front_end.h"

namespace qz {

void ChooseSaveFolder() {
  const QString folder = Desktop().chooseFolder(CurrentMainWindow(), QStringLiteral("保存目录"));
  Window().setEditText(kSaveFolderEdit, ToLocalText(folder));
}

}  // namespace qz
