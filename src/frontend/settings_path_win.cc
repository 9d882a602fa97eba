// SettingsFilePath on Windows: the user's roaming application data folder.
#include <cstdlib>

#include "frontend/settings_file.h"
#include "text/wide_path.h"

namespace qz {

std::string SettingsFilePath() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData == nullptr || appData[0] == L'\0') return "";
  return Utf8FromWide(appData) + "/qzalbum/qzalbum.conf";
}

}  // namespace qz
