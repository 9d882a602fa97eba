// PicturesFolder on Linux: the XDG user folder of pictures.
#include <cstdlib>

#include "frontend/bounded_file.h"
#include "frontend/home_folder.h"
#include "frontend/pictures_folder.h"

namespace qz {
namespace {

// The file holds a dozen short lines.
constexpr size_t kUserDirsBound = 64 * 1024;

}  // namespace

std::string PicturesFolder() {
  const std::string home = HomeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = config != nullptr && config[0] == '/' ? std::string(config)
                             : home.empty()                        ? std::string()
                                                                   : home + "/.config";
  std::string text, why;
  if (!folder.empty() && ReadRegularFile(folder + "/user-dirs.dirs", kUserDirsBound, &text, &why)) {
    const std::string pictures = PicturesFolderOfUserDirs(text, home);
    if (!pictures.empty()) return pictures;
  }
  return home.empty() ? "" : (home == "/" ? "" : home) + "/Pictures";
}

}  // namespace qz
