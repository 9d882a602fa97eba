// SettingsFilePath on Linux: the XDG configuration folder.
#include <cstdlib>

#include "frontend/settings_file.h"

namespace qz {

std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/qzalbum/qzalbum.conf";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.config/qzalbum/qzalbum.conf";
}

}  // namespace qz
