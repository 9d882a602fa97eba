// SubfolderNames over opendir/readdir, each entry's kind from lstat where
// the listing does not say it.
#include "gallery/subfolders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace qz {

std::vector<std::string> SubfolderNames(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    bool folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st;
      folder = ::lstat((path + "/" + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (folder) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qz
