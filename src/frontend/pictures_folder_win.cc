// PicturesFolder on Windows: the known folder Pictures (it may be moved, to
// another drive or into OneDrive, so it is asked for rather than made up).
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "frontend/pictures_folder.h"
#include "text/wide_path.h"

namespace qz {

std::string PicturesFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path)) && path != nullptr)
    folder = Utf8FromWide(path);
  CoTaskMemFree(path);
  return folder;
}

}  // namespace qz
