// PicturesFolderOfUserDirs.
#include "frontend/pictures_folder.h"

#include <sstream>

namespace qz {

std::string PicturesFolderOfUserDirs(const std::string& text, const std::string& home) {
  const std::string key = "XDG_PICTURES_DIR=";
  std::istringstream in(text);
  std::string line, value;
  bool set = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos || line.compare(begin, key.size(), key) != 0) continue;
    value = line.substr(begin + key.size());
    const size_t end = value.find_last_not_of(" \t");
    value.erase(end == std::string::npos ? 0 : end + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    set = true;
  }
  if (!set) return "";
  const std::string homeWord = "$HOME";
  if (value.compare(0, homeWord.size(), homeWord) == 0 &&
      (value.size() == homeWord.size() || value[homeWord.size()] == '/')) {
    if (home.empty()) return "";
    std::string rest = value.substr(homeWord.size());
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    return rest.empty() ? "" : home + rest;
  }
  if (value.empty() || value[0] != '/') return "";
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  return value == home ? "" : value;
}

}  // namespace qz
